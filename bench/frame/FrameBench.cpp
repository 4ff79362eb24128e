// Per-frame costs of the game frame: one timer pass and one event raise.
#include "engine/core/GameClock.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "frame/Timer.h"

#include <benchmark/benchmark.h>

namespace {

// Times one timer pass and one event raise, the latter with matching and with mismatched argument
// types. Timers and event handlers are process-wide, so each benchmark clears them before it
// starts and again before it returns; they refer to locals of the benchmark and must not outlive
// it.
struct Handler {
    long long sum = 0;
    void OnUseSkill(int slot, float seconds) { sum += slot + static_cast<long long>(seconds); }
};

// 50 live timers, a few of them firing every frame, as a busy shop has.
void BM_TimerPass50(benchmark::State& state) {
    Timer::DestroyAllTimer(false);
    long long fired = 0;
    for (int i = 0; i < 50; ++i) {
        // Timers 0, 10, 20, 30 and 40 are due every frame at 60 frames a second. The other 45 wait
        // between 6 seconds (i = 1) and 54 seconds (i = 49), so they mostly cost a check.
        const float interval = i % 10 == 0 ? 1.0f / 60.0f : 5.0f + static_cast<float>(i);
        Timer::CallBackOfIntervalTimer(interval, [&fired] { ++fired; });
    }
    for (auto _ : state) {
        // The clock moves one frame forward before each pass.
        GameClock::BeginFrame(1.0f / 60.0f);
        Timer::Update();
    }
    benchmark::DoNotOptimize(fired);
    Timer::DestroyAllTimer(false);
}
BENCHMARK(BM_TimerPass50);

void BM_NotifyFourHandlers(benchmark::State& state) {
    EventMgr::Release();
    Handler handlers[4];
    for (auto& h : handlers) EventMgr::Register(EventUtil::onUseSkill, &h, &Handler::OnUseSkill);
    for (auto _ : state) EventMgr::Notify(EventUtil::onUseSkill, 3, 20.0f);
    benchmark::DoNotOptimize(handlers[0].sum);
    EventMgr::Release();
}
BENCHMARK(BM_NotifyFourHandlers);

void BM_NotifyMismatchedTypes(benchmark::State& state) {
    EventMgr::Release();
    Handler handler;
    EventMgr::Register(EventUtil::onUseSkill, &handler, &Handler::OnUseSkill);
    // The literal 20 is an int, while the handler takes a float as its second argument.
    for (auto _ : state) EventMgr::Notify(EventUtil::onUseSkill, 3, 20);  // reaches nobody
    benchmark::DoNotOptimize(handler.sum);
    EventMgr::Release();
}
BENCHMARK(BM_NotifyMismatchedTypes);

}  // namespace
