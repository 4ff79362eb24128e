/*
 * Checks how a player's absence becomes paid coins: the shop manager's level sets a limit in
 * minutes, the time since the last leave is capped at that limit, and the shop's income per second
 * is multiplied by the result. The pure functions are tested on plain values first. Later tests go
 * through the live user data, where a restart has to follow a save before an absence exists. The
 * last ones cover collecting the reward and the price of the next manager level.
 */
#include "player/OfflineEarnings.h"
#include "progression/EconomyTestSupport.h"
#include "support/LogCapture.h"

#include <chrono>
#include <limits>

namespace {

using OfflineEarningsTest = EconomyTest;
using namespace std::chrono_literals;

// The day is fixed, so two results differ just by their time of day.
LocalDateTime At(int hour, int minute = 0, int second = 0) { return DateTimeText::Make(2026, 12, 23, hour, minute, second); }

TEST_F(OfflineEarningsTest, LimitByShopManagerLevel) {
    // Without a manager the level is ignored and the limit stays at 120. With one, it is 150 plus
    // 15 per level: level 5 gives 150 + 75 = 225 and level 30 gives 150 + 450 = 600.
    EXPECT_EQ(OfflineEarnings::LimitMinutes(false, -1.0f), 120.0f);
    EXPECT_EQ(OfflineEarnings::LimitMinutes(false, 30.0f), 120.0f);
    EXPECT_EQ(OfflineEarnings::LimitMinutes(true, 0.0f), 150.0f);
    EXPECT_EQ(OfflineEarnings::LimitMinutes(true, 5.0f), 225.0f);
    EXPECT_EQ(OfflineEarnings::LimitMinutes(true, 30.0f), 600.0f);
    LogCapture log;
    // A level past the end of the table falls back to the limit without a manager and leaves a log
    // line.
    EXPECT_EQ(OfflineEarnings::LimitMinutes(true, 31.0f), 120.0f);
    EXPECT_TRUE(log.Contains("no shop manager level 31"));

    EXPECT_EQ(OfflineEarnings::LimitHours(150.0f), 2);
    EXPECT_EQ(OfflineEarnings::LimitRestMinutes(150.0f), 30);
    EXPECT_EQ(OfflineEarnings::LimitHours(600.0f), 10);
    EXPECT_EQ(OfflineEarnings::LimitRestMinutes(600.0f), 0);
}

TEST_F(OfflineEarningsTest, PaidSecondsAreTheAbsenceCappedAtTheLimit) {
    struct Case {
        LocalDateTime leave;
        LocalDateTime now;
        float limit;
        int paid;
    };
    const std::vector<Case> cases = {
        {At(0), At(10), 120.0f, 7200},                 // ten hours without a manager
        {At(0), At(1), 600.0f, 3600},                  // one hour with a level-30 manager
        {At(0), At(2), 120.0f, 7200},                  // exactly the limit
        {At(0), At(0, 5, 1), 120.0f, 301},
        {At(0) + 900ms, At(0, 0, 2), 120.0f, 1},       // cut, not rounded
        {At(5), At(4), 120.0f, 0},                     // clock turned back pays nothing
    };
    // In the 900 ms case 1.1 seconds have passed and 1 is paid.
    for (const Case& c : cases) EXPECT_EQ(OfflineEarnings::PaidSeconds(c.leave, c.now, c.limit), c.paid);
    // The elapsed time may be negative; the clamp to zero happens in PaidSeconds.
    EXPECT_EQ(OfflineEarnings::ElapsedSeconds(At(5), At(4)), -3600);
    // The minimum date stands for no leave at all, so the result is empty instead of a full 7200.
    EXPECT_EQ(OfflineEarnings::PaidSeconds(DateTimeText::MinDate(), At(10), 120.0f), std::nullopt);

    const auto span = OfflineEarnings::Split(7200);
    EXPECT_EQ(span.hours, 2);
    EXPECT_EQ(span.minutes, 0);
    EXPECT_EQ(span.seconds, 0);
    const auto odd = OfflineEarnings::Split(3725);
    EXPECT_EQ(odd.hours, 1);
    EXPECT_EQ(odd.minutes, 2);
    EXPECT_EQ(odd.seconds, 5);
}

TEST_F(OfflineEarningsTest, AbsenceIsMeasuredFromTheSaveTheRunStartedWith) {
    EXPECT_EQ(OfflineEarnings::PaidSeconds(), std::nullopt);  // never saved
    user().SaveUserData();
    EXPECT_EQ(OfflineEarnings::PaidSeconds(), std::nullopt);  // this run's own save does not count

    // The clock moves before the restart, so the new run finds a save that is 3600 seconds old.
    GameClock::MoveBy(3600.0);
    UserDataManager::ResetForTests();
    user().Start();
    EXPECT_EQ(OfflineEarnings::PaidSeconds(), 3600);
    // Start-up saves again (welfare count, diamonds) before the reward panel opens.
    user().SetWelfareWatchAdsNum(1);
    EXPECT_EQ(OfflineEarnings::PaidSeconds(), 3600);

    // The absence is now 3600 + 36000 = 39600 seconds. It is cut to 7200 without a manager and to
    // 600 * 60 = 36000 at level 30.
    GameClock::MoveBy(36000.0);
    EXPECT_EQ(OfflineEarnings::PaidSeconds(), 7200);
    user().SetIsHireManager(true);
    user().SetHireManagerLv(30.0f);
    EXPECT_EQ(OfflineEarnings::PaidSeconds(), 36000);
}

TEST_F(OfflineEarningsTest, RewardIsTheWholePartInPlainDigits) {
    struct Case {
        double income;
        int seconds;
        const char* reward;
    };
    // The fraction is dropped after multiplying, not before: 0.5 * 3 = 1.5 pays 1, while 0.3 * 3 =
    // 0.9 pays nothing. An income that is not a number pays zero.
    const std::vector<Case> cases = {
        {2e12, 7200, "14400000000000000"},
        {0.3, 3, "0"},
        {0.5, 3, "1"},
        {1.99, 1, "1"},
        {123.456, 100, "12345"},
        {0x1p80, 2, "2417851639229258349412352"},  // far past 10^15, still every digit
        {5.0, 0, "0"},
        {std::numeric_limits<double>::quiet_NaN(), 10, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(OfflineEarnings::RewardFor(c.income, c.seconds).GetValue(), c.reward) << c.income;
}

TEST_F(OfflineEarningsTest, RewardOfTheLiveShopUsesItsIncomeWithTheShoppingArea) {
    user().SetIsOpenLannes(true);
    const double income = cards().GetIncomeSecWithShopEarn();
    EXPECT_EQ(OfflineEarnings::Reward(7200).GetValue(), OfflineEarnings::RewardFor(income, 7200).GetValue());
    EXPECT_EQ(cards().GetOfflineRewardByTime(7200).GetValue(), OfflineEarnings::RewardFor(income, 7200).GetValue());
}

TEST_F(OfflineEarningsTest, CollectPaysTheRewardTimesTheMultiple) {
    user().SetTotalCoin(BigDecimal("100"));
    EventRecorder events;
    // The multiple applies to the reward alone: 1234 * 3 = 3702, added to the 100 held. The gain
    // total grows by the same 3702, and listeners hear of one change.
    EXPECT_EQ(OfflineEarnings::Collect(BigDecimal("1234"), 3).GetValue(), "3702");
    EXPECT_EQ(user().TotalCoin().GetValue(), "3802");
    EXPECT_EQ(user().TotalCoin_Gain().GetValue(), "3702");
    EXPECT_EQ(events.Count(EventUtil::onCoinChanged), 1);
}

TEST_F(OfflineEarningsTest, ShopManagerPrices) {
    EXPECT_EQ(OfflineEarnings::ManagerMaxLevel(), 30);
    EXPECT_EQ(OfflineEarnings::ManagerNeedGem(false, -1.0f), 100);  // hiring gives level 0
    // The checked prices fit 50 plus 10 per level up to 100, so level 4 costs 90. At the top level
    // there is nothing left to buy and the price is 0.
    EXPECT_EQ(OfflineEarnings::ManagerNeedGem(true, 0.0f), 50);
    EXPECT_EQ(OfflineEarnings::ManagerNeedGem(true, 4.0f), 90);
    EXPECT_EQ(OfflineEarnings::ManagerNeedGem(true, 5.0f), 100);
    EXPECT_EQ(OfflineEarnings::ManagerNeedGem(true, 29.0f), 100);
    EXPECT_FALSE(OfflineEarnings::IsManagerMaxLevel(29.0f));
    EXPECT_TRUE(OfflineEarnings::IsManagerMaxLevel(30.0f));
    EXPECT_EQ(OfflineEarnings::ManagerNeedGem(true, 30.0f), 0);
}

}  // namespace
