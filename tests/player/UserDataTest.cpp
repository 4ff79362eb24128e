/*
 * Checks the starting values of a player record and its two partial resets. A default-built
 * UserData stands for values absent from a save, while Fresh() is a new player's record.
 * SetDefaultData wipes nearly everything and also writes a mark to the store; ClearMissionData
 * touches only the record.
 */
#include "engine/store/KeyValueStore.h"
#include "player/UserData.h"
#include "player/UserDataStore.h"

#include <gtest/gtest.h>

namespace {

TEST(UserDataTest, FreshAndAbsentValuesDifferWhereTheyShould) {
    const UserData absent;
    const UserData fresh = UserData::Fresh();
    EXPECT_EQ(absent.welfareWatchAdsNum, 0);
    EXPECT_EQ(fresh.welfareWatchAdsNum, 1);
    // An unset optional list means the value is absent, which differs from a list that is present
    // but empty.
    EXPECT_FALSE(absent.roomDatas || absent.customerCards || absent.curTasks || absent.sentedTaskKeys ||
                 absent.missionClearDatas);
    ASSERT_TRUE(fresh.roomDatas && fresh.customerCards && fresh.curTasks && fresh.sentedTaskKeys &&
                fresh.missionClearDatas);
    EXPECT_TRUE(fresh.roomDatas->empty() && fresh.curTasks->empty());
    UserData rest = fresh;  // apart from those, fresh equals absent
    // Undoing each known difference and then comparing whole records also catches a new field
    // whose two defaults disagree.
    rest.welfareWatchAdsNum = 0;
    rest.roomDatas.reset(), rest.customerCards.reset(), rest.curTasks.reset(), rest.sentedTaskKeys.reset(),
        rest.missionClearDatas.reset();
    EXPECT_EQ(rest, absent);
    EXPECT_EQ(fresh.hireManagerLv, -1.0f);
    EXPECT_TRUE(fresh.isOpenGuide && fresh.isFirstEnterGame);
    EXPECT_EQ(fresh.curMissionId, 1);
}

TEST(UserDataTest, SetDefaultDataKeepsLifetimeEarningsAndMarksTheReset) {
    KeyValueStore store;
    store.OpenInMemory();
    UserData r = UserData::Fresh();
    r.totalCoin = "5000";
    r.totalCoin_gain = "90000";
    r.totalGetCoinWithPig = 1234.5f;
    r.gem = 70;
    r.goneCustomerCount = 12;
    r.isOpenLannes = true;
    r.roomDatas = std::vector<RoomData>{{"1", 3, 2, 2}};
    r.sentedTaskKeys = std::vector<std::string>{"2001"};
    r.isOkGuideAllOK = true;

    r.SetDefaultData(store);

    // Starting from a fresh record and restoring two lifetime totals states the whole rule, so a
    // field that SetDefaultData forgets to reset fails the comparison.
    UserData expected = UserData::Fresh();
    expected.totalCoin_gain = "90000";
    expected.totalGetCoinWithPig = 1234.5f;
    EXPECT_EQ(r, expected);
    EXPECT_EQ(store.GetInt(UserDataStore::kKeyResetMark, 0), 1);
}

TEST(UserDataTest, ClearMissionDataResetsOnlyTheShopRun) {
    UserData r = UserData::Fresh();
    r.totalCoin = "77";
    r.totalExp = 3.0f;
    r.goneCustomerCount = 9;
    r.isOpenLannes = true;
    // Unset beforehand, so the empty list found later must have been created by ClearMissionData.
    r.sentedTaskKeys.reset();
    r.gem = 5;
    r.ClearMissionData();
    EXPECT_EQ(r.totalCoin, "0");
    EXPECT_EQ(r.totalExp, 0.0f);
    EXPECT_EQ(r.goneCustomerCount, 0);
    EXPECT_FALSE(r.isOpenLannes);
    ASSERT_TRUE(r.sentedTaskKeys.has_value());
    EXPECT_TRUE(r.sentedTaskKeys->empty());
    EXPECT_EQ(r.gem, 5);
}

}  // namespace
