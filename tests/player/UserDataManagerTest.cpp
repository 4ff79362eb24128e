/*
 * Checks how the player service keeps its live state and the saved record in step, and what its
 * setters set off: saves, events, sounds, red-dot requests and timed skills. Each test starts from
 * the EconomyTest fixture, which empties the shared store, resets the service and calls Start, so
 * it sees a new player. A restart is played by ResetForTests followed by Start, which leaves the
 * store alone. Tests that prove a save read the record back through a separate UserDataStore.
 */
#include "config/CarrierLevelTemplate.h"
#include "player/UserDataStore.h"
#include "progression/EconomyTestSupport.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <chrono>
#include <functional>

namespace {

using UserDataManagerTest = EconomyTest;

bool Saved() { return KeyValueStore::Shared().HasKey(UserDataStore::kKeyUserData); }

TEST_F(UserDataManagerTest, NewPlayerStartsWithTwoRoomsAndTheEightCustomerTypes) {
    EXPECT_EQ(KeyValueStore::Shared().GetInt("QZ_LEVEL"), 1);
    EXPECT_EQ(user().TotalCoin().GetValue(), "0");
    EXPECT_EQ(user().WelfareWatchAdsNum(), 1);
    EXPECT_TRUE(user().IsFirstEnterGame());

    const auto& rooms = user().RoomDatas();
    ASSERT_EQ(rooms.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(rooms[i].id, std::to_string(i + 1));
        EXPECT_EQ(rooms[i].main_price_lv, 1);
        EXPECT_EQ(rooms[i].main_carrierNum_lv, 1);
        EXPECT_EQ(rooms[i].main_speed_lv, 1);
    }
    ASSERT_TRUE(user().CustomerCards().has_value());
    EXPECT_EQ(user().CustomerCards()->size(), 8u);
}

TEST_F(UserDataManagerTest, RoomListIsFilledOnlyWhenEmpty) {
    user().MyUserData().roomDatas.reset();
    EXPECT_EQ(user().RoomDatas().size(), 2u);
    // SetRoom appends rooms until id 3 exists, at index 2. A count of three afterwards shows that
    // the getter leaves a filled list as it is.
    SetRoom(3, 7);
    EXPECT_EQ(user().RoomDatas().size(), 3u);
    EXPECT_EQ(user().RoomDatas()[2].main_price_lv, 7);
}

TEST_F(UserDataManagerTest, SavedRecordComesBackOnTheNextStart) {
    const auto now = GameClock::Now();
    // Thirty digits are more than a 64-bit integer or a double can hold exactly, so an equal text
    // after the restart shows that no digit is lost.
    user().SetTotalCoin(BigDecimal("123456789012345678901234567890"));
    user().SetTotalCoin_Gain(BigDecimal("999"));
    user().SetHireManagerLv(-1.0f);
    user().SetIsFirstEnterGame(false);
    SetRoom(3, 150, 4, 12);
    ASSERT_TRUE(user().SaveUserData());
    const UserData saved = user().MyUserData();
    EXPECT_EQ(saved.totalCoin, "123456789012345678901234567890");
    // The save stamps the leave time, cut to whole seconds. The check relies on the virtual clock
    // standing still between reading now and saving.
    EXPECT_EQ(saved.lastLeaveDate,
              std::chrono::floor<std::chrono::seconds>(DateTimeText::FromSystemTime(now)));

    UserDataManager::ResetForTests();
    user().Start();
    EXPECT_EQ(user().MyUserData(), saved);
    EXPECT_EQ(user().TotalCoin().GetValue(), "123456789012345678901234567890");
    EXPECT_EQ(user().TotalCoin_Gain().GetValue(), "999");
    EXPECT_EQ(user().RoomDatas()[2].main_price_lv, 150);
}

TEST_F(UserDataManagerTest, SavesWithTheConfiguredCipher) {
    const SaveCipher other{"abcdefghijklmnopqrstuvwx", "12345678"};
    UserDataManager::SetSaveCipher(other);
    user().SetTotalCoin(BigDecimal("42"));
    const bool saved = user().SaveUserData();
    UserDataManager::ResetForTests();
    user().Start();
    const std::string coins = user().TotalCoin().GetValue();
    // ResetForTests does not touch the cipher, which the restart above depends on, so the default
    // pair must be put back by hand or later tests would save with this one.
    UserDataManager::SetSaveCipher(SaveCipher{});
    EXPECT_TRUE(saved);
    EXPECT_EQ(coins, "42");
    EXPECT_FALSE(UserDataStore(KeyValueStore::Shared()).ReadStored().Ok());  // not the default pair
}

TEST_F(UserDataManagerTest, UnreadableSaveStartsFreshWithLiveCoinsAndCards) {
    KeyValueStore::Shared().SetString(UserDataStore::kKeyUserData, "not a save at all");
    KeyValueStore::Shared().SetInt(UserDataStore::kKeyEncrypted, 1);
    LogCapture log;
    UserDataManager::ResetForTests();
    user().Start();
    EXPECT_EQ(user().TotalCoin().GetValue(), "0");
    EXPECT_EQ(user().CustomerCards()->size(), 8u);
    EXPECT_TRUE(user().IsFirstEnterGame());
    EXPECT_FALSE(log.Lines().empty());
}

TEST_F(UserDataManagerTest, RecordWithCoinTextThatIsNoNumberStartsAtZeroCoins) {
    UserData record = UserData::Fresh();
    record.totalCoin = "12abc";
    // Written through the store directly, past the service. Save does not check the coin text, so
    // the problem shows up only on loading.
    UserDataStore(KeyValueStore::Shared()).Save(record);
    LogCapture log;
    UserDataManager::ResetForTests();
    user().Start();
    // The text begins with digits, yet the result is 0 and not 12: a partly readable number is not
    // used in part.
    EXPECT_EQ(user().TotalCoin().GetValue(), "0");
    EXPECT_TRUE(log.Contains("\"totalCoin\" = \"12abc\" is not a number"));
}

TEST_F(UserDataManagerTest, ClearDataResetsButKeepsTheShoppingAreaTotalAndDoesNotSave) {
    user().SetTotalCoin(BigDecimal("500"));
    user().SetTotalCoin_Gain(BigDecimal("800"));
    user().SetIsFirstEnterGame(false);
    user().SetGem(30);  // saves
    user().SetTotalGetCoinWithPig(42.0f);
    // Read after the last setter, so that only ClearData could make the stored text differ at the
    // end. It holds 30 gems, so a save of the cleared record would change it.
    const std::string stored = KeyValueStore::Shared().GetString(UserDataStore::kKeyUserData);

    user().ClearData();
    EXPECT_EQ(user().TotalCoin().GetValue(), "0");
    EXPECT_EQ(user().TotalCoin_Gain().GetValue(), "0");
    EXPECT_EQ(user().Gem(), 0);
    EXPECT_EQ(user().TotalGetCoinWithPig(), 42.0f);
    EXPECT_EQ(KeyValueStore::Shared().GetString(UserDataStore::kKeyUserData), stored);
}

TEST_F(UserDataManagerTest, AssigningARecordSavesItWithItsOwnCoins) {
    // Live coins of 5 against 777 in the new record: a save that wrote the live amount over the
    // record would leave 5 in the store.
    user().SetTotalCoin(BigDecimal("5"));
    UserData other = UserData::Fresh();
    other.totalCoin = "777";
    other.gem = 9;
    user().SetMyUserData(other);
    EXPECT_EQ(user().TotalCoin().GetValue(), "777");
    auto stored = UserDataStore(KeyValueStore::Shared()).ReadStored();
    ASSERT_TRUE(stored.Ok());
    EXPECT_EQ(stored.value->totalCoin, "777");
    EXPECT_EQ(stored.value->gem, 9);
}

TEST_F(UserDataManagerTest, GemGainAfterTheFirstStartPlaysTheDiamondSoundAndShowsTheGain) {
    user().SetIsFirstEnterGame(false);
    // Sets the starting amount in the record itself, which goes past SetGem and its events and
    // save.
    user().MyUserData().gem = 20;
    EventRecorder events;
    const int before = EffectsPlayed();

    user().SetGem(70);
    EXPECT_EQ(EffectsPlayed(), before + 1);
    EXPECT_TRUE(Common::IsPlaySoundEffect("Common:sound_diamonds"));
    EXPECT_EQ(events.Count(EventUtil::onShowMoneyVFX), 1);
    // The event carries the currency, 2, and the difference, 70 - 20 = 50, not the new total.
    EXPECT_THAT(events.Last(EventUtil::onShowMoneyVFX), ::testing::ElementsAre(2.0f, 50.0f));
    EXPECT_EQ(events.Count(EventUtil::onCoinChanged), 1);
    ASSERT_TRUE(Saved());
    EXPECT_EQ(UserDataStore(KeyValueStore::Shared()).ReadStored().value->gem, 70);

    // A sound of the same key is refused while the last one still plays. Without this step the
    // unchanged count below could come from that refusal and not from the loss of gems.
    LetSoundsEnd();
    const int afterGain = EffectsPlayed();
    user().SetGem(10);
    EXPECT_EQ(EffectsPlayed(), afterGain);
    EXPECT_EQ(events.Count(EventUtil::onShowMoneyVFX), 1);
    EXPECT_EQ(events.Count(EventUtil::onCoinChanged), 2);
    EXPECT_EQ(UserDataStore(KeyValueStore::Shared()).ReadStored().value->gem, 10);
}

TEST_F(UserDataManagerTest, GemGrantOfTheFirstStartIsSilent) {
    ASSERT_TRUE(user().IsFirstEnterGame());
    EventRecorder events;
    const int before = EffectsPlayed();
    // The same setter as for a normal gain; the first-start flag holds back the sound and the gain
    // display, but not the change event or the save.
    user().SetGem(user().Gem() + 20);
    EXPECT_EQ(EffectsPlayed(), before);
    EXPECT_EQ(events.Count(EventUtil::onShowMoneyVFX), 0);
    EXPECT_EQ(events.Count(EventUtil::onCoinChanged), 1);
    EXPECT_TRUE(Saved());
}

TEST_F(UserDataManagerTest, SettersWithEffects) {
    EventRecorder events;
    user().SetIsOpenLannes(true);
    EXPECT_TRUE(user().IsOpenLannes());
    EXPECT_EQ(events.Count(EventUtil::onOpenScenePart), 1);

    user().SetWelfareWatchAdsNum(0);
    ASSERT_TRUE(Saved());
    EXPECT_EQ(UserDataStore(KeyValueStore::Shared()).ReadStored().value->welfareWatchAdsNum, 0);

    // Each entry calls one setter, and the loop zeroes the counter before each call, so a setter
    // that asks twice or not at all is named by its index.
    const std::vector<std::function<void()>> redDotSetters = {
        [] { user().SetRoomDatas({RoomData{}}); },
        [] { user().SetCondition_lixian_lv(2); },
        [] { user().SetCondition_rewardAd_num(3); },
        [] { user().SetIsHireManager(true); },
        [] { user().SetHireManagerLv(4.0f); },
        [] { user().SetTotalGetCoinWithPig(5.0f); },
    };
    for (std::size_t i = 0; i < redDotSetters.size(); ++i) {
        redDotRequests = 0;
        redDotSetters[i]();
        EXPECT_EQ(redDotRequests, 1) << "setter " << i;
    }
    EXPECT_EQ(user().Condition_rewardAd_num(), 3);
    // The record keeps this count under another name than the getter's; the third entry of the
    // list set it.
    EXPECT_EQ(user().MyUserData().condition_shipin_num, 3);
    EXPECT_EQ(user().HireManagerLv(), 4.0f);
}

TEST_F(UserDataManagerTest, LineCapacityAndArrivalRate) {
    EXPECT_EQ(user().GetlineCount(false), 30.0f);
    EXPECT_EQ(user().GetlineCount(true), 30.0f);
    EXPECT_FLOAT_EQ(user().GetlineRate(false), 0.1f);
    user().SetVisitorRateId(3);
    EXPECT_FLOAT_EQ(user().GetlineRate(true), 0.16f);

    user().SetVisitorRateId(9);
    LogCapture log;
    EXPECT_FLOAT_EQ(user().GetlineRate(false), 0.1f);
    EXPECT_TRUE(log.Contains("no leaflet 9"));
}

TEST_F(UserDataManagerTest, OfflineLimitGrowsWithTheShopManager) {
    EXPECT_EQ(user().OffLineTimeMins(), 120.0f);
    user().SetIsHireManager(true);
    // Level 0 already lifts the limit from 120 to 150 minutes. Thirty levels add another 450,
    // which is 15 minutes a level on average.
    user().SetHireManagerLv(0.0f);
    EXPECT_EQ(user().OffLineTimeMins(), 150.0f);
    user().SetHireManagerLv(30.0f);
    EXPECT_EQ(user().OffLineTimeMins(), 600.0f);
}

TEST_F(UserDataManagerTest, AppearanceStageOfAPriceLevel) {
    // Pairs of price level and stage, several of them on both sides of a step: 24 is still stage 1
    // and 25 is stage 2, 2499 is stage 19 and 2500 is stage 20. Level 9999 stays at 20.
    const std::vector<std::pair<int, int>> cases = {{1, 1}, {24, 1}, {25, 2}, {99, 4}, {100, 5}, {2249, 18},
                                                    {2250, 19}, {2499, 19}, {2500, 20}, {9999, 20}};
    for (auto [priceLv, stage] : cases) EXPECT_EQ(user().GetCurKey_CarrierLevelTemplate(priceLv), stage) << priceLv;

    EXPECT_EQ(user().GetRoomModle_CarrierLevelTemplate(1, 1), 101);
    EXPECT_EQ(user().GetRoomIcon_CarrierLevelTemplate(1, 1), "img_frontdesk01_part01");
    EXPECT_EQ(user().GetRoomModle_CarrierLevelTemplate(150, 2), 201);
    EXPECT_EQ(user().GetRoomIcon_CarrierLevelTemplate(150, 2), "img_bathtub02_part01");
    EXPECT_EQ(user().GetRoomIcon_CarrierLevelTemplate(2499, 5), "img_swimmingpool0001_part19");
    EXPECT_EQ(user().GetRoomModle_CarrierLevelTemplate(2499, 5), 119);
    // The top level keeps the top look (not the first one again).
    EXPECT_EQ(user().GetRoomIcon_CarrierLevelTemplate(2500, 4), "img_bed04_part05");
    EXPECT_EQ(user().GetRoomModle_CarrierLevelTemplate(2500, 5), 120);
    // Another room id: model 1 and no icon.
    const CarrierLevelTemplate& row = *CarrierLevelTemplate::Tem("20");
    // These overloads take the row itself, so no price level is looked up. Room 4 still finds its
    // icon in the same row, so the fallback comes from the room id.
    EXPECT_EQ(user().GetRoomModle_CarrierLevelTemplate(row, 6), 1);
    EXPECT_EQ(user().GetRoomIcon_CarrierLevelTemplate(row, 0), "");
    EXPECT_EQ(user().GetRoomIcon_CarrierLevelTemplate(row, 4), "img_bed04_part05");
}

TEST_F(UserDataManagerTest, SentTaskKeysAreTestedAndRecordedInOneCall) {
    user().SetSentedTaskKeys(std::nullopt);
    EXPECT_FALSE(user().IsSentedTaskKeys("2001"));
    EXPECT_TRUE(user().IsSentedTaskKeys("2001"));
    EXPECT_TRUE(user().IsSentedTaskKeys("2001"));
    EXPECT_FALSE(user().IsSentedTaskKeys("2002"));
    // Three queries for 2001 leave one entry, since only a query that answers false adds the key.
    EXPECT_THAT(*user().SentedTaskKeys(), ::testing::ElementsAre("2001", "2002"));
}

TEST_F(UserDataManagerTest, AdvertisingSwitches) {
    EXPECT_FALSE(user().GetNoAds());
    KeyValueStore::Shared().SetInt("NoAds", 1);
    EXPECT_TRUE(user().GetNoAds());
    KeyValueStore::Shared().SetInt("NoAds", 2);
    EXPECT_FALSE(user().GetNoAds());
    EXPECT_FALSE(user().IsOpenInterstitial());
    EXPECT_FALSE(user().IsLessInterstitialCdVersion());
}

TEST_F(UserDataManagerTest, DoubleCoinsSkillRunsOnceForItsCardDuration) {
    EventRecorder events;
    user().UserSkill_paper();
    EXPECT_EQ(user().CoinSkillBuff, 2.0f);
    EXPECT_THAT(events.Last(EventUtil::onUseSkill), ::testing::ElementsAre(2.0f, 60.0f));
    EXPECT_TRUE(Timer::GetIsExistTimer("skill_paper"));

    AdvanceGameTime(30.0f);
    user().UserSkill_paper();  // running: no second start, no extension
    EXPECT_EQ(events.Count(EventUtil::onUseSkill), 1);
    EXPECT_EQ(Timer::Count(), 1u);

    // 30 + 29.5 = 59.5 seconds is just short of the 60, and the next half second ends the skill.
    // Had the second call prolonged it, the buff would still be 2 after that.
    AdvanceGameTime(29.5f);
    EXPECT_EQ(user().CoinSkillBuff, 2.0f);
    AdvanceGameTime(0.5f);
    EXPECT_EQ(user().CoinSkillBuff, 1.0f);
    EXPECT_THAT(events.Last(EventUtil::onUseSkillEnd), ::testing::ElementsAre(2.0f));
    EXPECT_FALSE(Timer::GetIsExistTimer("skill_paper"));
}

TEST_F(UserDataManagerTest, DoubleSpeedSkillLastsLongerWithThePetBellCard) {
    GiveCard(1021, 10);
    EventRecorder events;
    user().UserSkill_cola();
    EXPECT_EQ(user().SpeedSkillBuff, 2.0f);
    EXPECT_THAT(events.Last(EventUtil::onUseSkill), ::testing::ElementsAre(3.0f, 120.0f));
    EXPECT_TRUE(Timer::GetIsExistTimer("skill_cola"));
    AdvanceGameTime(119.0f);
    EXPECT_EQ(events.Count(EventUtil::onUseSkillEnd), 0);
    AdvanceGameTime(1.0f);
    EXPECT_EQ(user().SpeedSkillBuff, 1.0f);
    EXPECT_THAT(events.Last(EventUtil::onUseSkillEnd), ::testing::ElementsAre(3.0f));
}

TEST_F(UserDataManagerTest, SkillTimersStandStillWhileGameTimeIsStopped) {
    user().UserSkill_paper();
    Time::deltaTime = 0.0f;
    // Skill timers count scaled time. The unscaled step of 100 seconds is longer than the
    // 60-second skill, so a timer that used it would have ended the buff.
    Time::unscaledDeltaTime = 100.0f;
    Timer::Update();
    EXPECT_EQ(user().CoinSkillBuff, 2.0f);
}

TEST_F(UserDataManagerTest, AddCustomersSkillRaisesSlotOneAndSetsTheFlag) {
    EventRecorder events;
    user().UserSkill_AddPeople();
    EXPECT_TRUE(user().AddPeopleSkillBuff);
    // A duration of 0 and no timer: unlike the other two skills, this one sets a flag that no
    // timer clears.
    EXPECT_THAT(events.Last(EventUtil::onUseSkill), ::testing::ElementsAre(1.0f, 0.0f));
    EXPECT_EQ(Timer::Count(), 0u);
}

TEST_F(UserDataManagerTest, ShoppingAreaIncome) {
    SetRoom(3, 60, 3, 5);
    EXPECT_EQ(user().GetBeverageIncomeSec(), 0.0f);  // closed, whatever the shop earns

    user().SetIsOpenLannes(true);
    const double shop = cards().GetIncomeSec();
    // The area earns a tenth of the shop's income plus a flat 5. With a shop income of 100 that is
    // 15, and the card below doubles the whole sum to 30.
    EXPECT_FLOAT_EQ(user().GetBeverageIncomeSec(), static_cast<float>(shop * 0.1 + 5.0));
    GiveCard(1016, 5);  // +100 %
    EXPECT_FLOAT_EQ(user().GetBeverageIncomeSec(), static_cast<float>((shop * 0.1 + 5.0) * 2.0));
}

}  // namespace
