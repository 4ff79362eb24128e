#pragma once
// A shop scene driven in-process: the shipped layout built into a SceneManager, frames run
// with the frame times set by hand, timers advanced as the start-up script does.
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "frame/Timer.h"
#include "progression/EconomyTestSupport.h"
#include "engine/scene/ScenePool.h"
#include "shop/Customer.h"
#include "shop/CustomerBehaviour.h"
#include "shop/Entrance.h"
#include "shop/GameMap.h"
#include "shop/Machine.h"
#include "shop/MachineRoom.h"
#include "shop/PayRoom.h"
#include "shop/PayRoomPoint.h"
#include "shop/ServiceTimeCache.h"
#include "shop/ShopLayout.h"
#include "shop/ShopScene.h"
#include "shop/ShopTouch.h"

#include <memory>
#include <vector>

class ShopTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        user().SetIsOpenGuide(false);
        Time::timeScale = 1.0f;
        ServiceTimeCache::Shared().Clear();
        ShopTouch::Reset();
        GameMap::SetHooks({});
        m_scene = std::make_unique<SceneManager>();
        map = ShopScene::Build(*m_scene);
        ASSERT_NE(map, nullptr);
        Frame(0.0f);  // Awake and Start of the built scene
    }
    void TearDown() override {
        m_scene.reset();
        GameMap::SetHooks({});
        Time::timeScale = 1.0f;
        EconomyTest::TearDown();
    }

    SceneManager& scene() { return *m_scene; }
    Entrance& entrance() { return *map->m_entrance; }
    PayRoom& payRoom() { return *entrance().m_payRoom; }
    MachineRoom& room(int id) { return *map->machineRooms[static_cast<std::size_t>(id - 2)]; }

    // One frame of dt unscaled seconds: timers, Update, LateUpdate, end of frame.
    void Frame(float dt) {
        Time::unscaledDeltaTime = dt;
        Time::deltaTime = dt * Time::timeScale;
        Time::unscaledTime += dt;
        Time::time += Time::deltaTime;
        ++Time::frameCount;
        Timer::Update();
        m_scene->Update();
        m_scene->LateUpdate();
        m_scene->EndOfFrame();
        m_elapsed += dt;
    }
    void Run(float seconds, float dt = 0.05f) {
        const double end = m_elapsed + seconds;
        while (m_elapsed + 1e-6 < end) Frame(dt);
    }
    // Runs frames until the condition holds; false after maxSeconds.
    template <typename Condition>
    bool RunUntil(Condition condition, float maxSeconds, float dt = 0.05f) {
        const double end = m_elapsed + maxSeconds;
        while (!condition()) {
            if (m_elapsed >= end) return false;
            Frame(dt);
        }
        return true;
    }
    double Elapsed() const { return m_elapsed; }

    // Every customer object ever made, in creation order.
    std::vector<Customer*> Customers() {
        std::vector<Customer*> out;
        Node* groups = entrance().m_customNode;
        for (int g = 0; g < groups->ChildCount(); ++g) {
            Node* group = groups->GetChild(g);
            for (int i = 0; i < group->ChildCount(); ++i) {
                if (auto* c = group->GetChild(i)->GetComponent<Customer>()) out.push_back(c);
            }
        }
        return out;
    }
    double Coins() const { return std::stod(user().TotalCoin().GetValue()); }

    GameMap* map = nullptr;

private:
    std::unique_ptr<SceneManager> m_scene;
    double m_elapsed = 0.0;
};
