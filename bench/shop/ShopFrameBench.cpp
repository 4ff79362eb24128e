// One frame (1/60 s) of a busy shop in its steady state: arrivals as fast as the add-
// customers skill brings them, every line, counter and station full. Arg: stations per room
// (counters follow), so the customer count grows with it; the counters report customers
// per frame, frame time per customer (roughly flat when the cost is linear) and the heap
// allocations per frame (all, and in quiet frames: those without an
// arrival step, a coin gain or a timer firing).
// BM_BusyShopFrameWithHud runs the same frames with the HUD panel open over the shop and
// the interface's frame step (panel tree, tweens) as the game runs them.
// Goals: time per frame linear in the number of customers; no allocation in frames
// without an arrival or payment (allocsPerQuietFrame 0). What quiet frames still allocate is
// a first sight: a service time computed once per room and customer type, a timer that fired
// and was scheduled again in the same frame.
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debuger.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/AnimSystem.h"
#include "engine/ui/PanelManager.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "frame/Timer.h"
#include "panels/GamePanels.h"
#include "panels/UIHudPanel.h"
#include "platform/KymSound2D.h"
#include "player/CardManager.h"
#include "player/UserDataManager.h"
#include "shop/Entrance.h"
#include "shop/GameMap.h"
#include "shop/ShopScene.h"

#include <benchmark/benchmark.h>

// The counting operator new below hands out malloc memory, freed by the matching delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct BusyShop {
    BusyShop(int stations, bool withHud) : hud(withHud) {
        Debuger::EnableLog = false;
        static const bool audio = [] {
            AudioSystem::Instance().Open(true);
            return true;
        }();
        (void)audio;
        sound = std::make_unique<KymSound2D>();
        Timer::DestroyAllTimer();
        KeyValueStore::Shared().DeleteAll();
        Random::Seed(7);
        UserDataManager::ResetForTests();
        UserDataManager& user = UserDataManager::instance();
        user.Start();
        user.SetIsOpenGuide(false);
        auto& rooms = user.RoomDatas();
        rooms.clear();
        for (int id = 1; id <= 5; ++id) rooms.push_back({std::to_string(id), 1, id == 1 ? (stations + 1) / 2 : stations, 1});
        scene = std::make_unique<SceneManager>();
        map = ShopScene::Build(*scene);
        if (hud) {
            PanelManager& panels = PanelManager::Instance();
            if (!panels.IsRegistered(UIHudPanel::kName)) RegisterHudPanels(panels);
            panels.Scaler().SetWindowSize(1080.0f, 1920.0f);
            panels.Open(UIHudPanel::kName, UILevel::AnimationUnderPage);
        }
        Frame();
        map->Init();
        for (int i = 0; i < 60 * 400; ++i) Frame();  // fill the shop
    }
    ~BusyShop() {
        if (hud) {
            PanelManager::Instance().DestroyAll();
            PanelManager::Instance().Update();
        }
        scene.reset();
        Timer::DestroyAllTimer();
        Debuger::EnableLog = true;
    }
    void Frame() {
        UserDataManager::instance().AddPeopleSkillBuff = true;
        map->m_entrance->temp_addPeopleNum = 0;
        Time::unscaledDeltaTime = Time::deltaTime = 1.0f / 60.0f;
        Time::unscaledTime += Time::deltaTime;
        Time::time += Time::deltaTime;
        Timer::Update();
        scene->Update();
        if (hud) {
            AnimSystem::Update();
            PanelManager::Instance().Update();
        }
        scene->LateUpdate();
        scene->EndOfFrame();
    }
    bool hud = false;
    std::unique_ptr<KymSound2D> sound;
    std::unique_ptr<SceneManager> scene;
    GameMap* map = nullptr;
};

void RunBusyShop(benchmark::State& state, bool withHud) {
    BusyShop shop(static_cast<int>(state.range(0)), withHud);
    double frameNs = 0;
    long long customers = 0, frames = 0, quietFrames = 0, quietAllocs = 0, allAllocs = 0, payments = 0;
    // Every coin gain (payments, the income tick) raises onCoinChanged.
    EventMgr::Register<>(EventUtil::onCoinChanged, &shop, [&] { ++payments; });
    for (auto _ : state) {
        const int created = shop.map->m_entrance->m_createCount;
        const long long paid = payments;
        const std::size_t timers = Timer::Count();
        const TimerEventPtr arrival = Timer::GetIsExistTimer(Entrance::kCreateTimer) ? Timer::GetTimer(Entrance::kCreateTimer) : nullptr;
        const long long before = g_allocations.load();
        const auto started = std::chrono::steady_clock::now();
        shop.Frame();
        frameNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - started).count();
        const long long used = g_allocations.load() - before;
        allAllocs += used;
        // A quiet frame: no arrival step, no payment, no timer fired or scheduled.
        const bool sameArrivalTimer =
            Timer::GetIsExistTimer(Entrance::kCreateTimer) && Timer::GetTimer(Entrance::kCreateTimer) == arrival;
        if (shop.map->m_entrance->m_createCount == created && payments == paid && Timer::Count() == timers && sameArrivalTimer) {
            ++quietFrames;
            quietAllocs += used;
        }
        customers += shop.map->m_entrance->CustomersInShop();
        ++frames;
    }
    EventMgr::Unregister<>(EventUtil::onCoinChanged, &shop);
    state.counters["customers"] = static_cast<double>(customers) / static_cast<double>(frames);
    state.counters["allocsPerFrame"] = static_cast<double>(allAllocs) / static_cast<double>(frames);
    state.counters["allocsPerQuietFrame"] =
        quietFrames ? static_cast<double>(quietAllocs) / static_cast<double>(quietFrames) : 0.0;
    state.counters["nsPerCustomer"] = frameNs / static_cast<double>(customers);
    state.counters["quietFrames"] = static_cast<double>(quietFrames) / static_cast<double>(frames);
}
void BM_BusyShopFrame(benchmark::State& state) { RunBusyShop(state, false); }
void BM_BusyShopFrameWithHud(benchmark::State& state) { RunBusyShop(state, true); }
BENCHMARK(BM_BusyShopFrame)->Arg(1)->Arg(3)->Arg(6)->Arg(9)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyShopFrameWithHud)->Arg(1)->Arg(9)->Unit(benchmark::kMicrosecond);

}  // namespace
