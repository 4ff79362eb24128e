// Saving and loading a late-game record: every room, every card, long task lists.
// Goal: each at most 5 ms median.
#include "engine/store/KeyValueStore.h"
#include "player/UserDataJson.h"
#include "player/UserDataStore.h"

#include <benchmark/benchmark.h>

namespace {

// Times saving and loading one large player record, and the JSON step of each on its own.
// LateGameRecord fills the same record for all four benchmarks, so their figures can be compared:
// the gap between a save and BM_WriteJson, or a load and BM_ReadJson, shows what the store layer
// adds. The save and load benchmarks each open their own in-memory store and share no state.
UserData LateGameRecord() {
    UserData r = UserData::Fresh();
    // Coin totals are kept as text: these have 50 and 60 digits, far more than a 64-bit integer or
    // a double could hold exactly.
    r.totalCoin = "98765432109876543210987654321098765432109876543210";
    r.totalCoin_gain = "123456789012345678901234567890123456789012345678901234567890";
    r.gem = 123456;
    r.cumulativeTime = 3.6e6f;
    r.isOpenGuide = false;
    r.isFirstEnterGame = false;
    r.isHireManager = true;
    r.hireManagerLv = 30.0f;
    r.curMissionId = 5;
    r.maxMissionId = 5;
    // The lists start out unset in this function's terms, so each is created with emplace before
    // anything is pushed into it.
    r.roomDatas.emplace();
    for (int room = 1; room <= 5; ++room) r.roomDatas->push_back({std::to_string(room), 2500, 10, 30});
    r.customerCards.emplace();
    for (int id = 1; id <= 8; ++id) r.customerCards->push_back({id, 5, 10, true});
    for (int id = 101; id <= 106; ++id) r.customerCards->push_back({id, 7, 10, false});
    // These are 20 cards, as 1017 is left out; with the 8 and 6 above, the record holds 34.
    for (int id = 1001; id <= 1021; ++id) {
        if (id != 1017) r.customerCards->push_back({id, 3, 10, false});
    }
    r.curTasks.emplace();
    r.sentedTaskKeys.emplace();
    // Both lists get 200 keys: 2001 to 2200 here and 3001 to 3200 in the second.
    for (int key = 2001; key <= 2200; ++key) {
        r.curTasks->push_back(std::to_string(key));
        r.sentedTaskKeys->push_back(std::to_string(key + 1000));
    }
    r.missionClearDatas.emplace();
    for (int id = 1; id <= 5; ++id) r.missionClearDatas->push_back({id, "1234567890123", 99999, "12345.6"});
    r.isOpenLannes = true;
    r.totalGetCoinWithPig = 9.87654e12f;
    return r;
}

void BM_SaveLateGameRecord(benchmark::State& state) {
    KeyValueStore store;
    store.OpenInMemory();
    UserDataStore saves(store);
    const UserData record = LateGameRecord();
    for (auto _ : state) benchmark::DoNotOptimize(saves.Save(record));
    // The size is read back from the store after the loop, so it is not timed.
    state.counters["bytes"] = static_cast<double>(store.GetString(UserDataStore::kKeyUserData).size());
}
BENCHMARK(BM_SaveLateGameRecord)->Unit(benchmark::kMicrosecond);

void BM_LoadLateGameRecord(benchmark::State& state) {
    KeyValueStore store;
    store.OpenInMemory();
    UserDataStore saves(store);
    // Saved once before timing, so that each Load has a record to read.
    saves.Save(LateGameRecord());
    for (auto _ : state) {
        // Every pass loads into a new default record instead of the one filled by the pass before.
        // Creating it is part of the measured time.
        UserData record = UserData::Fresh();
        benchmark::DoNotOptimize(saves.Load(record));
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(BM_LoadLateGameRecord)->Unit(benchmark::kMicrosecond);

void BM_WriteJson(benchmark::State& state) {
    const UserData record = LateGameRecord();
    for (auto _ : state) benchmark::DoNotOptimize(UserDataJson::Write(record));
}
BENCHMARK(BM_WriteJson)->Unit(benchmark::kMicrosecond);

void BM_ReadJson(benchmark::State& state) {
    // The text is written once up front, which leaves only the parsing in the loop.
    const std::string text = UserDataJson::Write(LateGameRecord());
    for (auto _ : state) benchmark::DoNotOptimize(UserDataJson::Read(text));
}
BENCHMARK(BM_ReadJson)->Unit(benchmark::kMicrosecond);

}  // namespace
