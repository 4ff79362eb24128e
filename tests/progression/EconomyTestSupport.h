#pragma once
// Shared set-up of the economy tests (player state, coins, cards, offline earnings): a fresh
// store, record and timer list, a silent sound player whose effects can be inspected, and a
// recorder of the events the services raise.
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameClock.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "frame/Timer.h"
#include "platform/KymSound2D.h"
#include "player/CardManager.h"
#include "player/RoomData.h"
#include "player/TaskRedDot.h"
#include "player/UserDataManager.h"
#include "support/FreshSound.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Records every raise of the events the economy services raise, in order.
class EventRecorder {
public:
    struct Raise {
        int eventNo;
        std::vector<float> args;  // numbers as floats; bools as 0/1
    };

    EventRecorder() {
        EventMgr::Register<>(EventUtil::onCoinChanged, this, [this] { Add(EventUtil::onCoinChanged, {}); });
        EventMgr::Register<>(EventUtil::onOpenScenePart, this, [this] { Add(EventUtil::onOpenScenePart, {}); });
        EventMgr::Register<int, int>(EventUtil::onShowMoneyVFX, this, [this](int currency, int amount) {
            Add(EventUtil::onShowMoneyVFX, {static_cast<float>(currency), static_cast<float>(amount)});
        });
        EventMgr::Register<bool>(EventUtil::onMissionComplete, this,
                                 [this](bool done) { Add(EventUtil::onMissionComplete, {done ? 1.0f : 0.0f}); });
        EventMgr::Register<int, float>(EventUtil::onUseSkill, this, [this](int slot, float seconds) {
            Add(EventUtil::onUseSkill, {static_cast<float>(slot), seconds});
        });
        EventMgr::Register<int>(EventUtil::onUseSkillEnd, this,
                                [this](int slot) { Add(EventUtil::onUseSkillEnd, {static_cast<float>(slot)}); });
    }
    ~EventRecorder() {
        EventMgr::Unregister<>(EventUtil::onCoinChanged, this);
        EventMgr::Unregister<>(EventUtil::onOpenScenePart, this);
        EventMgr::Unregister<int, int>(EventUtil::onShowMoneyVFX, this);
        EventMgr::Unregister<bool>(EventUtil::onMissionComplete, this);
        EventMgr::Unregister<int, float>(EventUtil::onUseSkill, this);
        EventMgr::Unregister<int>(EventUtil::onUseSkillEnd, this);
    }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    int Count(int eventNo) const {
        int n = 0;
        for (const Raise& r : m_raises) n += r.eventNo == eventNo;
        return n;
    }
    // The arguments of the last raise of the event; empty when it was not raised.
    std::vector<float> Last(int eventNo) const {
        for (auto it = m_raises.rbegin(); it != m_raises.rend(); ++it) {
            if (it->eventNo == eventNo) return it->args;
        }
        return {};
    }
    void Clear() { m_raises.clear(); }

private:
    void Add(int eventNo, std::vector<float> args) { m_raises.push_back({eventNo, std::move(args)}); }
    std::vector<Raise> m_raises;
};

class EconomyTest : public ::testing::Test {
protected:
    void SetUp() override {
        KeyValueStore::Shared().DeleteAll();
        Timer::DestroyAllTimer();
        Time::deltaTime = 0.0f;
        Time::unscaledDeltaTime = 0.0f;
        Time::unscaledTime = 10.0;
        Random::Seed(12345);
        GameClock::Reset();
        GameClock::SetMode(GameClock::Mode::Virtual);
        TaskRedDot::CheckRed = [this] { ++redDotRequests; };
        sound = FreshSound();
        UserDataManager::ResetForTests();
        user().Start();
    }
    void TearDown() override {
        Timer::DestroyAllTimer();
        TaskRedDot::CheckRed = nullptr;
        sound.reset();
        GameClock::Reset();
    }

    static UserDataManager& user() { return UserDataManager::instance(); }
    static CardManager& cards() { return CardManager::instance(); }

    // Effects started so far (ids grow by one per played effect).
    int EffectsPlayed() const { return sound->LastEffectId(); }
    // Lets every sound end, so the next one of the same key is not refused as overlapping.
    void LetSoundsEnd() {
        Time::unscaledTime += 5.0;
        AudioSystem::Instance().Update();
        sound->Update();
    }

    // Moves scaled game time forward in one frame and runs the timers.
    static void AdvanceGameTime(float seconds) {
        Time::deltaTime = seconds;
        Time::unscaledDeltaTime = seconds;
        Timer::Update();
        Time::deltaTime = 0.0f;
        Time::unscaledDeltaTime = 0.0f;
    }

    // Sets the levels of a room the player has built (adds rooms up to it).
    static RoomData& SetRoom(int roomId, int priceLv, int carrierLv = 1, int speedLv = 1) {
        auto& rooms = user().RoomDatas();
        while (static_cast<int>(rooms.size()) < roomId) {
            RoomData room;
            room.id = std::to_string(rooms.size() + 1);
            rooms.push_back(room);
        }
        RoomData& room = rooms[static_cast<std::size_t>(roomId - 1)];
        room.main_price_lv = priceLv;
        room.main_carrierNum_lv = carrierLv;
        room.main_speed_lv = speedLv;
        return room;
    }

    // Gives the player a card at a level.
    static void GiveCard(int id, int level) {
        cards().RecordCardChip(std::to_string(id));
        cards().GetCardById(id)->Level = level;
        cards().GetCardById(id)->Exp = 0;
    }

    int redDotRequests = 0;
    std::unique_ptr<KymSound2D> sound;
};
