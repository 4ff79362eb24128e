/*
 * Checks how coins and gems are added, compared and spent through the shared CoinManager, and
 * which events, sounds and observer calls follow. A payment that is refused, or an amount that
 * cannot be read, must leave the totals unchanged and raise no event. Amounts are mostly compared
 * as decimal text, which also pins down trailing zeros. The manager and the user data are shared
 * objects, so the table tests set the balance again for each case.
 */
#include "player/CoinManager.h"
#include "player/UserDataStore.h"
#include "progression/EconomyTestSupport.h"
#include "support/LogCapture.h"

#include <functional>

namespace {

using CoinManagerTest = EconomyTest;

CoinManager& coins() { return CoinManager::instance(); }

TEST_F(CoinManagerTest, AddCoinRaisesOnceAndPlaysTheCoinSoundOnce) {
    EventRecorder events;
    // Sounds are counted from this value, since effects may have been played before.
    const int before = EffectsPlayed();
    coins().AddCoin(5);
    EXPECT_EQ(user().TotalCoin().GetValue(), "5");
    EXPECT_EQ(user().TotalCoin_Gain().GetValue(), "5");
    EXPECT_EQ(events.Count(EventUtil::onCoinChanged), 1);
    EXPECT_EQ(EffectsPlayed(), before + 1);
    EXPECT_TRUE(Common::IsPlaySoundEffect("Common:sound_golden"));

    // The first sound is finished before the next call, so the second play can be counted
    // separately. The zero amount still raises onCoinChanged.
    LetSoundsEnd();
    coins().AddCoin(0, false);  // every call plays, whatever the amount
    EXPECT_EQ(EffectsPlayed(), before + 2);
    EXPECT_EQ(events.Count(EventUtil::onCoinChanged), 2);
}

TEST_F(CoinManagerTest, EveryFormOfAmountAddsItsDecimalText) {
    struct Case {
        const char* name;
        std::function<void()> add;
        // The expected text keeps the amount's own digits, so "12.50" does not become "12.5". The
        // twenty-digit case does not fit in 64 bits.
        const char* total;
    };
    // Floats go through their short decimal text, not their exact binary value: 2.5e12f is stored
    // as 2499999956992 but must add 2500000000000. Exponents are written out, so 1.5e-5 becomes
    // 0.000015.
    const std::vector<Case> cases = {
        {"decimal", [] { coins().AddCoin(BigDecimal("12.50")); }, "12.50"},
        {"int", [] { coins().AddCoin(700, false); }, "700"},
        {"text", [] { coins().AddCoin(std::string("99999999999999999999")); }, "99999999999999999999"},
        {"float", [] { coins().AddCoin(1.5f); }, "1.5"},
        {"float with exponent", [] { coins().AddCoin(2.5e12f); }, "2500000000000"},
        {"small float", [] { coins().AddCoin(1.5e-5f); }, "0.000015"},
    };
    for (const Case& c : cases) {
        user().SetTotalCoin(BigDecimal("0"));
        c.add();
        EXPECT_EQ(user().TotalCoin().GetValue(), c.total) << c.name;
    }
}

TEST_F(CoinManagerTest, AmountThatIsNoNumberChangesNothing) {
    user().SetTotalCoin(BigDecimal("10"));
    EventRecorder events;
    LogCapture log;
    coins().AddCoin("12x");
    EXPECT_EQ(user().TotalCoin().GetValue(), "10");
    // The running gain total must stay at zero as well, not just the balance.
    EXPECT_EQ(user().TotalCoin_Gain().GetValue(), "0");
    EXPECT_EQ(events.Count(EventUtil::onCoinChanged), 0);
    EXPECT_TRUE(log.Contains("\"12x\" is no amount"));
}

// 700 and 700.0 are equal as prices, though the rest keeps the longer fraction and reads "0.0". An
// excess of 0.0000001 is enough for a refusal, so no rounding may happen before the comparison.
TEST_F(CoinManagerTest, CoinPricesAreComparedByValue) {
    struct Case {
        std::function<bool()> pay;
        bool paid;
        const char* rest;
    };
    const std::vector<Case> cases = {
        {[] { return coins().TryUseMoney(MontyType::coin, BigDecimal("700")); }, true, "0"},
        {[] { return coins().TryUseMoney(MontyType::coin, BigDecimal("700.0")); }, true, "0.0"},
        {[] { return coins().TryUseMoney(MontyType::coin, 700.0f); }, true, "0"},
        {[] { return coins().TryUseMoney(MontyType::coin, 699.5f); }, true, "0.5"},
        {[] { return coins().TryUseMoney(MontyType::coin, 700.5f); }, false, "700"},
        {[] { return coins().TryUseMoney(MontyType::coin, BigDecimal("700.0000001")); }, false, "700"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        user().SetTotalCoin(BigDecimal("700"));
        EventRecorder events;
        EXPECT_EQ(cases[i].pay(), cases[i].paid) << i;
        EXPECT_EQ(user().TotalCoin().GetValue(), cases[i].rest) << i;
        // One event for each payment made and none for a refusal.
        EXPECT_EQ(events.Count(EventUtil::onCoinChanged), cases[i].paid ? 1 : 0) << i;
    }
    user().SetTotalCoin(BigDecimal("700"));
    EXPECT_TRUE(coins().IsEnoughToBuy(MontyType::coin, BigDecimal("700.00")));
    EXPECT_FALSE(coins().IsEnoughToBuy(MontyType::coin, 701.0f));
}

TEST_F(CoinManagerTest, DiamondPrices) {
    user().SetIsFirstEnterGame(false);
    // Written straight to the data, past the setter, which would raise onCoinChanged.
    user().MyUserData().gem = 20;
    EXPECT_TRUE(coins().IsEnoughToBuy(MontyType::gem, 20.0f));
    EXPECT_TRUE(coins().IsEnoughToBuy(MontyType::gem, BigDecimal("20.0")));
    EXPECT_FALSE(coins().IsEnoughToBuy(MontyType::gem, BigDecimal("21")));
    // This price is far beyond an int. Narrowed before the comparison, it could turn into a small
    // or negative number and look affordable.
    EXPECT_FALSE(coins().IsEnoughToBuy(MontyType::gem, BigDecimal("99999999999999999999")));
    {
        LogCapture log;
        // 19.5 is less than the 20 gems held but is still refused, because gems are whole numbers;
        // the log gives the reason.
        EXPECT_FALSE(coins().IsEnoughToBuy(MontyType::gem, BigDecimal("19.5")));
        EXPECT_TRUE(log.Contains("no diamond price"));
    }

    EventRecorder events;
    EXPECT_FALSE(coins().TryUseMoney(MontyType::gem, 21.0f));
    EXPECT_EQ(user().Gem(), 20);
    EXPECT_EQ(events.Count(EventUtil::onCoinChanged), 0);

    EXPECT_TRUE(coins().TryUseMoney(MontyType::gem, BigDecimal("20")));
    EXPECT_EQ(user().Gem(), 0);
    EXPECT_EQ(events.Count(EventUtil::onCoinChanged), 2);  // the Gem setter's and the purchase's
    // Read back from storage, which shows that the purchase was saved and not just changed in
    // memory.
    EXPECT_EQ(UserDataStore(KeyValueStore::Shared()).ReadStored().value->gem, 0);
    EXPECT_EQ(user().TotalCoin().GetValue(), "0");  // coins untouched
}

TEST_F(CoinManagerTest, UnknownCurrencyIsNeverAffordable) {
    // Both balances are ample, so a refusal can only come from the currency.
    user().SetTotalCoin(BigDecimal("1000"));
    user().MyUserData().gem = 1000;
    // A value that is neither coin nor gem, made by a cast.
    const auto other = static_cast<MontyType>(3);
    EXPECT_FALSE(coins().IsEnoughToBuy(other, 1.0f));
    EXPECT_FALSE(coins().TryUseMoney(other, BigDecimal("1")));
    EXPECT_EQ(user().TotalCoin().GetValue(), "1000");
}

// The goal for room n is the price of room n + 1, and having exactly that price is not enough: in
// room 2, 5000 fails and 5000.01 passes. From room 4 on there is no goal, so even a hundred nines
// complete nothing.
TEST_F(CoinManagerTest, MissionGoalIsTheNextRoomsPriceStrictlyExceeded) {
    struct Case {
        int curRoom;
        std::string total;
        bool complete;
    };
    const std::vector<Case> cases = {
        {1, "0", false},        {1, "0.01", true},       // room 2 costs 0
        {2, "5000", false},     {2, "5000.01", true},    // room 3 costs 5000
        {3, "200000", false},   {3, "200001", true},     // room 4 costs 200000
        {4, std::string(100, '9'), false},  // room 5 is never a goal
        {5, "999999999999", false},
    };
    for (const Case& c : cases) {
        user().SetCurRoomId(c.curRoom);
        user().SetTotalCoin(BigDecimal(c.total));
        EventRecorder events;
        EXPECT_EQ(coins().CheckIsMissionComplete(), c.complete) << c.curRoom << " " << c.total;
        EXPECT_EQ(events.Count(EventUtil::onMissionComplete), c.complete ? 1 : 0);
    }
}

// 4999 + 1 only equals the goal. The next two coins give 5001 and 5002, and each raises the event,
// so listeners must cope with repeats.
TEST_F(CoinManagerTest, EveryCoinGainPastTheGoalRaisesMissionComplete) {
    user().SetCurRoomId(2);
    user().SetTotalCoin(BigDecimal("4999"));
    EventRecorder events;
    coins().AddCoin(1);  // exactly 5000
    EXPECT_EQ(events.Count(EventUtil::onMissionComplete), 0);
    coins().AddCoin(1);
    coins().AddCoin(1);
    EXPECT_EQ(events.Count(EventUtil::onMissionComplete), 2);
    EXPECT_EQ(events.Last(EventUtil::onMissionComplete), std::vector<float>{1.0f});
}

}  // namespace

namespace {

// The observer hears exactly the coin movements that took effect, with their amounts.
TEST_F(CoinManagerTest, TheCoinObserverHearsEveryGainAndPaymentThatTookEffect) {
    std::vector<std::pair<std::string, bool>> heard;
    // The observer is static and holds a reference to a local vector, so it must be removed before
    // this test returns.
    CoinManager::SetCoinObserver([&](const BigDecimal& amount, bool spent) { heard.emplace_back(amount.GetValue(), spent); });
    coins().AddCoin(BigDecimal("700"));
    coins().AddCoin("12x");                                        // no amount: nothing moved
    EXPECT_FALSE(coins().TryUseMoney(MontyType::coin, BigDecimal("700.5")));  // refused
    EXPECT_TRUE(coins().TryUseMoney(MontyType::coin, BigDecimal("200")));
    user().SetGem(50);
    EXPECT_TRUE(coins().TryUseMoney(MontyType::gem, BigDecimal("20")));       // diamonds are no coins
    // After this the last coin still counts, but nobody hears it.
    CoinManager::SetCoinObserver(nullptr);
    coins().AddCoin(1);
    const std::vector<std::pair<std::string, bool>> expected = {{"700", false}, {"200", true}};
    EXPECT_EQ(heard, expected);
    // 700 - 200 + 1; the refused price, the unreadable text and the gem payment leave coins alone.
    EXPECT_EQ(user().TotalCoin().GetValue(), "501");
}

}  // namespace
