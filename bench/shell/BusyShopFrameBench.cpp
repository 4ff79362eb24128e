// One drawn frame of a busy shop as the game shows it at 540 x 960 with the software
// renderer: every room open with six stations (three counters), customers arriving as fast
// as the extra-customers skill sends them so lines and stations stay full, progress rings
// and floating amounts over the rooms, the main screen's panels on top. Goal: at most 8 ms median per drawn frame (counter median_ms); p90_ms shows the spread.
// A second case adds the simulation step to each frame, as the window loop runs it.
#include "engine/core/Debuger.h"
#include "player/UserDataManager.h"
#include "shop/Entrance.h"
#include "shop/GameMap.h"
#include "shell/GameConsole.h"
#include "shell/GameLife.h"
#include "shell/GameRenderer.h"

#include "BenchLife.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kStations = 6;

// A data dir whose save has the busy shop; the game then starts on it as a player's would.
std::string PrepareBusySave() {
    const auto dir = std::filesystem::temp_directory_path() / ("pawlor-bench-busy-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    GameLife life(BenchLifeOptions(dir.string()));
    std::string error;
    if (!life.Start(&error)) return {};
    GameConsole console(life);
    console.GetConsole().Execute("tutorial skip");
    console.GetConsole().Execute("lang en");
    UserDataManager& user = UserDataManager::instance();
    auto& rooms = user.RoomDatas();
    rooms.clear();
    for (int id = 1; id <= 5; ++id) rooms.push_back({std::to_string(id), 10, id == 1 ? (kStations + 1) / 2 : kStations, 5});
    user.SetCurRoomId(5);
    user.SetMaxMissionId(5);
    user.SaveUserData();
    life.Quit();
    return dir.string();
}

struct BusyGame {
    BusyGame() {
        Debuger::EnableLog = false;
        dataDir = PrepareBusySave();
        life = std::make_unique<GameLife>(BenchLifeOptions(dataDir));
        std::string error;
        if (dataDir.empty() || !life->Start(&error)) {
            failed = "the busy shop could not start: " + error;
            return;
        }
        map = GameMap::Find(life->Scene());
        if (!map || !map->m_entrance) {
            failed = "the busy shop has no entrance";
            return;
        }
        for (int i = 0; i < 60 * 150; ++i) Frame();  // fill the lines and stations
        renderer = GameRenderer::Headless(540, 960, &error);
        if (!renderer) failed = "no renderer: " + error;
    }
    ~BusyGame() {
        renderer.reset();
        if (life) life->Quit();
        life.reset();
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
        Debuger::EnableLog = true;
    }
    // One frame with the extra-customers skill kept running.
    void Frame() {
        UserDataManager::instance().AddPeopleSkillBuff = true;
        map->m_entrance->temp_addPeopleNum = 0;
        life->RunFrame(1.0f / 60.0f);
    }
    std::string dataDir;
    std::unique_ptr<GameLife> life;
    GameMap* map = nullptr;
    std::unique_ptr<GameRenderer> renderer;
    std::string failed;
};

void Report(benchmark::State& state, std::vector<double>& ms, const BusyGame& game) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    state.counters["customers"] = game.map->m_entrance->CustomersInShop();
    GameConsole console(*game.life);
    const auto answer = nlohmann::json::parse(console.GetConsole().Execute("state").value_or("{}"), nullptr, false);
    if (answer.is_object() && answer.contains("derived")) state.counters["rooms"] = answer["derived"].value("rooms", 0);
}

void Measure(benchmark::State& state, bool simulate) {
    BusyGame game;
    if (!game.failed.empty()) {
        state.SkipWithError(game.failed.c_str());
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (simulate) game.Frame();
        game.renderer->DrawFrame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!simulate) {
            // The shop moves on between drawn frames, outside the measured time.
            state.PauseTiming();
            game.Frame();
            state.ResumeTiming();
        }
    }
    Report(state, ms, game);
}

void BM_BusyShopDrawnFrame540x960(benchmark::State& state) { Measure(state, false); }
BENCHMARK(BM_BusyShopDrawnFrame540x960)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_BusyShopFrameWithSimulation540x960(benchmark::State& state) { Measure(state, true); }
BENCHMARK(BM_BusyShopFrameWithSimulation540x960)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
