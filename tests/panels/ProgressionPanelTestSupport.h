/*
 * Gives each panel test a known starting state and the means to drive it. SetUp empties the store
 * before the player record starts, registers the panels and opens the top bar; a test then opens
 * panels, taps buttons by node path and moves time with Advance, since no clock runs by itself.
 * The lookups read back what a node shows, and PanelEvents keeps what was raised while it lived.
 * TearDown removes panels and timers so that nothing runs on into the next test.
 */
#pragma once
// Shared set-up of the card, draw and task panel tests: a fresh store and player record,
// the progression panels registered with the game's panel manager, a stand-in top bar,
// game time moved by hand, and a recorder of the events these panels raise.
#include "config/Localization.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "frame/Timer.h"
#include "panels/GamePanels.h"
#include "platform/KymSound2D.h"
#include "player/CardManager.h"
#include "player/TaskRedDot.h"
#include "player/UserDataManager.h"
#include "services/StarloftHelper.h"
#include "support/FreshSound.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// Stands in for the top bar the draw panel hides during a ten-draw.
class StandInTopBar : public UIPanel {
public:
    static void BuildAsset(UiNode& root) { root.CreateChild("Bar"); }
};

// Create it before the action under test, as earlier events are not recorded. Events with a bool
// keep their values in the order raised; those without an argument are only counted.
class PanelEvents {
public:
    PanelEvents() {
        for (int no : {EventUtil::onFlushCardRed, EventUtil::onShowingTenGift, EventUtil::onFlushTaskRed}) {
            EventMgr::Register<bool>(no, this, [this, no](bool value) { m_bools[no].push_back(value); });
        }
        for (int no : {EventUtil::onOpenScenePart, EventUtil::onFlushPeopleCard}) {
            EventMgr::Register<>(no, this, [this, no] { ++m_counts[no]; });
        }
    }
    // The event lists and argument types here must match the constructor's: the handlers hold this
    // object's address, and one left registered would write to a dead recorder.
    ~PanelEvents() {
        for (int no : {EventUtil::onFlushCardRed, EventUtil::onShowingTenGift, EventUtil::onFlushTaskRed}) {
            EventMgr::Unregister<bool>(no, this);
        }
        for (int no : {EventUtil::onOpenScenePart, EventUtil::onFlushPeopleCard}) EventMgr::Unregister<>(no, this);
    }
    // A copy would have no handlers of its own, because registration is tied to the first object's
    // address.
    PanelEvents(const PanelEvents&) = delete;
    PanelEvents& operator=(const PanelEvents&) = delete;

    // Indexing adds an empty entry for an event not yet raised, so the answer is an empty list,
    // and Count likewise gives 0.
    const std::vector<bool>& Bools(int eventNo) { return m_bools[eventNo]; }
    int Count(int eventNo) { return m_counts[eventNo]; }

private:
    std::map<int, std::vector<bool>> m_bools;
    std::map<int, int> m_counts;
};

class ProgressionPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        KeyValueStore::Shared().DeleteAll();
        Timer::DestroyAllTimer();
        Time::deltaTime = 0.0f;
        Time::unscaledDeltaTime = 0.0f;
        Time::timeScale = 1.0f;
        // A fixed seed makes the random draws repeat from run to run.
        Random::Seed(7);
        StarloftHelper::Reset();
        sound = FreshSound();
        UiText::SetTextResolver([](const std::string& key) { return Localization::Get(key); });
        Localization::ResetForTests();
        Localization::SwitchLanguage(Localization::kEnglishCode);
        panels().DestroyAll();
        panels().Update();
        RegisterProgressionPanels(panels());
        panels().Register<StandInTopBar>("UITopSubPanel");
        UserDataManager::ResetForTests();
        user().Start();
        // Open from the start, so that a ten-draw has a bar to hide and bring back.
        panels().Open("UITopSubPanel", UILevel::PopUI);
    }
    void TearDown() override {
        panels().DestroyAll();
        panels().Update();
        Timer::DestroyAllTimer();
        // This hook outlives the fixture, so it is cleared before the next test.
        TaskRedDot::CheckRed = nullptr;
        sound.reset();
    }

public:
    // Public because free helper functions in the tests call these through the class name.
    static PanelManager& panels() { return PanelManager::Instance(); }
    static UserDataManager& user() { return UserDataManager::instance(); }
    static CardManager& cards() { return CardManager::instance(); }

    // One frame of `seconds` game time: timers, then the panels.
    static void Advance(float seconds) {
        // The whole span passes as a single frame, whatever Time::timeScale says. The deltas go
        // back to zero afterwards, so code that runs between frames sees no time pass.
        Time::deltaTime = seconds;
        Time::unscaledDeltaTime = seconds;
        Timer::Update();
        panels().Update();
        Time::deltaTime = 0.0f;
        Time::unscaledDeltaTime = 0.0f;
    }
    static UiNode* Node(const std::string& fullPath) { return panels().FindNode(fullPath); }
    static bool Visible(const std::string& fullPath) {
        UiNode* node = Node(fullPath);
        return node && node->ActiveInHierarchy();
    }
    static std::string TextOf(const std::string& fullPath) {
        UiNode* node = Node(fullPath);
        auto* text = node ? node->GetComponent<UiText>() : nullptr;
        // A missing node or text gives a message instead of a null, so a failed comparison names
        // the path.
        return text ? text->Text() : "<no text at " + fullPath + ">";
    }
    static UiImage* ImageOf(const std::string& fullPath) {
        UiNode* node = Node(fullPath);
        return node ? node->GetComponent<UiImage>() : nullptr;
    }
    static std::string SpriteOf(const std::string& fullPath) {
        UiImage* image = ImageOf(fullPath);
        return image ? image->SpriteName() : "<no image at " + fullPath + ">";
    }
    // A tap as the input would deliver it to the button.
    static void Click(const std::string& fullPath) {
        // Visibility is not checked, which lets a test send a stale tap to a hidden button. A
        // failed ASSERT leaves only this function; the calling test goes on.
        UiNode* node = Node(fullPath);
        ASSERT_NE(node, nullptr) << fullPath;
        auto* button = node->GetComponent<UiButton>();
        ASSERT_NE(button, nullptr) << fullPath;
        button->Click();
    }
    // Gives the player a card at a level.
    static void GiveCard(int id, int level, int exp = 0) {
        // The chip is recorded before the lookups, whose results are used unchecked. Level and Exp
        // are then overwritten, so the chip itself does not add to them.
        cards().RecordCardChip(std::to_string(id));
        cards().GetCardById(id)->Level = level;
        cards().GetCardById(id)->Exp = exp;
    }
    static int TotalChipsDrawn() {
        int total = 0;
        for (const CardStruct& card : *user().CustomerCards()) {
            if (card.IsDefault) continue;
            // Chips spent on levels 1.. plus the ones still held.
            static const int spent[] = {0, 1, 2, 4, 6, 9, 12, 17, 22, 29, 36};
            // A card at level 3 holding 2 chips counts 4 + 2 = 6. Level must lie in 0 to 10, the
            // entries of the table.
            total += spent[card.Level] + card.Exp;
        }
        return total;
    }

protected:
    std::unique_ptr<KymSound2D> sound;
};
