// Start-up to the first drawn frame, and the cost of saving the live record in the loop.
#include "engine/store/KeyValueStore.h"
#include "player/CoinManager.h"
#include "player/UserDataManager.h"
#include "shell/GameLife.h"
#include "shell/GameRenderer.h"

#include "BenchLife.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string FreshDataDir() {
    static int n = 0;
    const auto dir = std::filesystem::temp_directory_path() / ("pawlor-bench-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(dir);
    return dir.string();
}

void BM_StartToFirstDrawnFrame(benchmark::State& state) {
    std::string error;
    auto renderer = GameRenderer::Headless(540, 960, &error);
    for (auto _ : state) {
        state.PauseTiming();
        const std::string dir = FreshDataDir();
        state.ResumeTiming();
        {
            GameLife life(BenchLifeOptions(dir));
            if (!life.Start(&error)) state.SkipWithError(error.c_str());
            life.RunFrame(1.0f / 60.0f);
            renderer->DrawFrame();
            state.PauseTiming();
            life.Quit();
        }
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstDrawnFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SaveLiveRecord(benchmark::State& state) {
    const std::string dir = FreshDataDir();
    std::string error;
    GameLife life(BenchLifeOptions(dir));
    if (!life.Start(&error)) state.SkipWithError(error.c_str());
    life.Advance(5.0);
    for (auto _ : state) {
        // As in a running shop, the record changed since the last save (an unchanged
        // record writes nothing and would measure nothing).
        state.PauseTiming();
        CoinManager::instance().AddCoin(1, false);
        state.ResumeTiming();
        benchmark::DoNotOptimize(UserDataManager::instance().SaveUserData());
    }
    life.Quit();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveLiveRecord)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
