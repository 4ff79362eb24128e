// A game day of a busy shop, as the balance simulator runs it: the whole game life (shop,
// panels, HUDs, timers, sound bookkeeping, autosaves) in headless frames of 1/60 s on one
// core, with the simulator's surroundings (a quiet log, a store that does not wait for the
// disk). The shop has every room with its most machines (counters: half as many), the
// line full, and the three timed skills kept running.
//   BM_BusyDay          24 game hours; prints the wall time. Goal: at most 20 s.
//   BM_BusyShopMinutes  ten game minutes per machine count (arg): the cost per customer
//                       and frame stays flat when the cost grows linearly with customers.
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "player/UserDataManager.h"
#include "shell/GameConsole.h"
#include "shell/GameLife.h"
#include "shell/SimulationSurroundings.h"
#include "shop/Entrance.h"
#include "shop/GameMap.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

GameLife::Options Options(const std::string& dataDir) {
    GameLife::Options o;
    Settings::Flags flags{{Settings::kDataDirKey, dataDir}, {"seed", "7"}, {"language", "english"}};
    o.settings = Settings::Load(flags, [](const std::string&) { return std::optional<std::string>(); });
    o.headless = true;
    o.frameDt = kFrame;
    o.clockAt = 1767225600.0;
    return o;
}

class BusyLife {
public:
    explicit BusyLife(int machines) {
        static int n = 0;
        m_dir = (std::filesystem::temp_directory_path() /
                 ("pawlor-daybench-" + std::to_string(::getpid()) + "-" + std::to_string(n++)))
                    .string();
        std::filesystem::remove_all(m_dir);
        std::string error;
        {
            // A first life leaves the record of a player with every room at `machines`.
            GameLife first(Options(m_dir));
            if (!first.Start(&error)) std::fprintf(stderr, "cannot start: %s\n", error.c_str());
            first.RunFrame(kFrame);
            GameConsole(first).GetConsole().Execute("tutorial skip");
            auto& rooms = UserDataManager::instance().RoomDatas();
            rooms.clear();
            for (int id = 1; id <= 5; ++id) {
                rooms.push_back({std::to_string(id), 1, id == 1 ? std::max(1, (machines + 1) / 2) : machines, 1});
            }
            UserDataManager::instance().SaveUserData();
            first.Quit();
        }
        m_life = std::make_unique<GameLife>(Options(m_dir));
        if (!m_life->Start(&error)) std::fprintf(stderr, "cannot start: %s\n", error.c_str());
        m_life->RunFrame(kFrame);
        for (int i = 0; i < 60 * 400; ++i) Frame();  // fill the line, the counters and the stations
    }
    ~BusyLife() {
        m_life->Quit();
        m_life.reset();
        std::filesystem::remove_all(m_dir);
    }
    void Frame() {
        UserDataManager& user = UserDataManager::instance();
        user.AddPeopleSkillBuff = true;
        user.CoinSkillBuff = 2.0f;
        user.SpeedSkillBuff = 2.0f;
        if (GameMap* map = Map(); map && map->m_entrance) map->m_entrance->temp_addPeopleNum = 0;
        m_life->RunFrame(kFrame);
    }
    int Customers() {
        GameMap* map = Map();
        return map && map->m_entrance ? map->m_entrance->CustomersInShop() : 0;
    }

private:
    // The shop's map, looked up again only when its node is gone: the bench measures the
    // game's frame, not a search of the scene's roots by name every frame.
    GameMap* Map() {
        if (m_mapNode.expired()) {
            m_map = GameMap::Find(m_life->Scene());
            m_mapNode = m_map ? m_map->GetNode()->WeakRef() : std::weak_ptr<Node>{};
        }
        return m_map;
    }

    // As the simulator runs the game: a quiet log and a store that does not wait for the disk.
    SimulationSurroundings m_surroundings;
    std::string m_dir;
    std::unique_ptr<GameLife> m_life;
    GameMap* m_map = nullptr;
    std::weak_ptr<Node> m_mapNode;
};

void BM_BusyDay(benchmark::State& state) {
    BusyLife life(9);
    constexpr long long kFrames = 24LL * 3600 * 60;
    for (auto _ : state) {
        long long customers = 0;
        const auto start = std::chrono::steady_clock::now();
        for (long long i = 0; i < kFrames; ++i) {
            life.Frame();
            if (i % 600 == 0) customers += life.Customers();
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("a busy game day (%lld frames, %.0f customers on average): %.2f s of wall time\n", kFrames,
                    static_cast<double>(customers) / (kFrames / 600.0), wall);
        state.counters["wallSeconds"] = wall;
        state.counters["customers"] = static_cast<double>(customers) / (kFrames / 600.0);
    }
}
BENCHMARK(BM_BusyDay)->Unit(benchmark::kSecond)->Iterations(1);

void BM_BusyShopMinutes(benchmark::State& state) {
    BusyLife life(static_cast<int>(state.range(0)));
    constexpr long long kFrames = 10LL * 60 * 60;
    double ns = 0;
    long long customerFrames = 0;
    for (auto _ : state) {
        for (long long i = 0; i < kFrames; ++i) {
            const int customers = life.Customers();
            const auto start = std::chrono::steady_clock::now();
            life.Frame();
            ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
            customerFrames += customers;
        }
    }
    state.counters["customers"] = static_cast<double>(customerFrames) / (kFrames * static_cast<double>(state.iterations()));
    state.counters["usPerFrame"] = ns / 1000.0 / (kFrames * static_cast<double>(state.iterations()));
    state.counters["nsPerCustomer"] = ns / static_cast<double>(customerFrames);
}
BENCHMARK(BM_BusyShopMinutes)->Arg(1)->Arg(3)->Arg(6)->Arg(9)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
