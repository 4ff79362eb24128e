// Costs of the economy calls the shop makes per customer (price, service time, coin gain)
// and per second (income with the shopping area), on a late-game shop with cards.
#include "engine/store/KeyValueStore.h"
#include "player/CardManager.h"
#include "player/CoinManager.h"
#include "player/UserDataManager.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Rebuilds one fixed shop in the process-wide singletons, which the benchmarks then query. Each
// benchmark calls it before its timed loop, so setup costs stay out of the result and nothing left
// by an earlier benchmark carries over. The library may run a benchmark function several times
// while choosing an iteration count, and every run starts from this state again.
void LateGameShop() {
    KeyValueStore::Shared().DeleteAll();
    UserDataManager::ResetForTests();
    UserDataManager& user = UserDataManager::instance();
    user.Start();
    auto& rooms = user.RoomDatas();
    // Tops the list up to five: with one room present, the ids added are "2" to "5".
    while (rooms.size() < 5) {
        RoomData room;
        room.id = std::to_string(rooms.size() + 1);
        rooms.push_back(room);
    }
    for (RoomData& room : rooms) {
        room.main_price_lv = 1800;
        room.main_carrierNum_lv = 9;
        room.main_speed_lv = 30;
    }
    CardManager& cards = CardManager::instance();
    // The level is written through the pointer GetCardById returns, so each id here must yield a
    // card.
    for (int id : {1003, 1006, 1009, 1012, 1015, 1002, 1005, 1008, 1011, 1014, 1016, 101, 106}) {
        cards.RecordCardChip(std::to_string(id));
        cards.GetCardById(id)->Level = 10;
    }
    user.SetIsOpenLannes(true);
    // Forty digits, far beyond a 64-bit integer's range.
    user.SetTotalCoin(BigDecimal(std::string(40, '7')));
}

void BM_PricePerCustomer(benchmark::State& state) {
    LateGameShop();
    CardManager& cards = CardManager::instance();
    // DoNotOptimize counts the result as used; otherwise the compiler could drop the call.
    for (auto _ : state) benchmark::DoNotOptimize(cards.GetTotalIncome(4, "106"));
}
BENCHMARK(BM_PricePerCustomer);

void BM_ServiceTime(benchmark::State& state) {
    LateGameShop();
    CardManager& cards = CardManager::instance();
    for (auto _ : state) benchmark::DoNotOptimize(cards.GetAnimationTimeAll(4, "106"));
}
BENCHMARK(BM_ServiceTime);

void BM_CoinGainOfAPayment(benchmark::State& state) {
    LateGameShop();
    CoinManager& coins = CoinManager::instance();
    // Computed once outside the loop, so only AddCoin is timed.
    const float price = CardManager::instance().GetTotalIncome(4, "106");
    for (auto _ : state) coins.AddCoin(price, false);
}
BENCHMARK(BM_CoinGainOfAPayment);

void BM_IncomePerSecondWithShoppingArea(benchmark::State& state) {
    LateGameShop();
    CardManager& cards = CardManager::instance();
    for (auto _ : state) benchmark::DoNotOptimize(cards.GetIncomeSecWithShopEarn());
}
BENCHMARK(BM_IncomePerSecondWithShoppingArea);

// Setup runs once per run, not per draw, so anything a draw changes stays for the next.
void BM_CardDraw(benchmark::State& state) {
    LateGameShop();
    CardManager& cards = CardManager::instance();
    for (auto _ : state) benchmark::DoNotOptimize(cards.GetCustomerCardWithLottery());
}
BENCHMARK(BM_CardDraw);

}  // namespace
