/*
 * Spoils one value at a time in a record that needs no repair and checks what the repair makes of
 * it. Repair changes the record in place and returns a message for each thing it mended, so every
 * case compares both the message and the whole record, which also catches changes to fields that
 * were sound.
 */
#include "player/UserDataCheck.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Holds values at the edge of what is accepted: a negative zero, a coin text with a fraction and
// more digits than a 64-bit integer holds, the manager level that higher ones are cut down to, and
// five rooms with their ids in order from "1".
UserData Sound() {
    UserData r = UserData::Fresh();
    r.totalCoin = "-0";
    r.totalCoin_gain = "123456789012345678901234567890.5";
    r.hireManagerLv = 30.0f;
    r.visitorRateId = 4;
    r.curMissionId = 5;
    r.roomDatas = std::vector<RoomData>{{"1", 2500, 9, 30}, {"2", 1, 1, 1}, {"3", 1, 1, 1}, {"4", 1, 1, 1}, {"5", 1, 1, 1}};
    r.customerCards = std::vector<CardStruct>{{1, 0, 0, true}, {101, 5, 0, false}, {1021, 0, 3, false}};
    return r;
}

TEST(UserDataCheckTest, RecordsTheGameWritesNeedNoRepair) {
    // The loop copies each record because Repair needs one it can change. UserData() stands for a
    // record whose lists are absent, which is no fault either.
    for (UserData r : {UserData::Fresh(), UserData(), Sound()}) EXPECT_TRUE(UserDataCheck::Repair(r).empty());
}

TEST(UserDataCheckTest, EachValueTheGameCannotWorkWithIsRepairedAndNamed) {
    // A null repaired means the record must come back exactly as Sound() made it, so the added
    // entry is dropped. A room out of order costs the rooms after it too: with "4" in third place,
    // only the first two remain.
    const struct {
        std::function<void(UserData&)> spoil;
        const char* says;
        std::function<void(UserData&)> repaired;  // the sound record as the repair leaves it
    } cases[] = {
        {[](UserData& r) { r.totalCoin = "abc"; }, R"("totalCoin" = "abc" is not a number)",
         [](UserData& r) { r.totalCoin = "0"; }},
        {[](UserData& r) { r.totalCoin_gain = "-5"; }, R"("totalCoin_gain" = -5 is negative)",
         [](UserData& r) { r.totalCoin_gain = "0"; }},
        {[](UserData& r) { r.gem = -50; }, R"("gem" = -50 is negative)", [](UserData& r) { r.gem = 0; }},
        {[](UserData& r) { r.welfareWatchAdsNum = -1; }, R"("welfareWatchAdsNum" = -1)",
         [](UserData& r) { r.welfareWatchAdsNum = 0; }},
        {[](UserData& r) { r.hireManagerLv = 2.5f; }, R"("hireManagerLv" = 2.5 is no manager level)",
         [](UserData& r) { r.hireManagerLv = 2.0f; }},
        {[](UserData& r) { r.hireManagerLv = 99.0f; }, R"("hireManagerLv" = 99)",
         [](UserData& r) { r.hireManagerLv = 30.0f; }},
        {[](UserData& r) { r.curMissionId = 0; }, R"("curMissionId" = 0 is no room)",
         [](UserData& r) { r.curMissionId = 1; }},
        {[](UserData& r) {
             // The expected record resets only the rate, and Sound() has no buff time, so the same
             // single repair must also clear these 60 seconds.
             r.visitorRateId = 9;
             r.visitorBuffTime = 60.0f;
         },
         R"("visitorRateId" = 9 is no leaflet)", [](UserData& r) { r.visitorRateId = 0; }},
        {[](UserData& r) { (*r.roomDatas)[2].id = "4"; }, R"("roomDatas[2]" has the id "4" where room "3" belongs)",
         [](UserData& r) { r.roomDatas->resize(2); }},
        {[](UserData& r) { r.roomDatas->push_back({"6", 1, 1, 1}); }, R"("roomDatas[5]" has the id "6")", nullptr},
        {[](UserData& r) { (*r.roomDatas)[0].main_carrierNum_lv = 0; }, R"("roomDatas[0].main_carrierNum_lv" = 0)",
         [](UserData& r) { (*r.roomDatas)[0].main_carrierNum_lv = 1; }},
        {[](UserData& r) { r.customerCards->push_back({9999, 0, 1, false}); }, "card 9999, which does not exist",
         nullptr},
        {[](UserData& r) { r.customerCards->push_back({101, 0, 1, false}); }, "card 101 a second time", nullptr},
        {[](UserData& r) { (*r.customerCards)[1].Exp = -3; }, R"("customerCards[1].Exp" = -3 is negative)",
         [](UserData& r) { (*r.customerCards)[1].Exp = 0; }},
    };
    for (const auto& c : cases) {
        UserData record = Sound();
        c.spoil(record);
        const auto repairs = UserDataCheck::Repair(record);
        // Must stop the test on failure, since the next line reads the first message.
        ASSERT_EQ(repairs.size(), 1u) << c.says;
        EXPECT_NE(repairs[0].find(c.says), std::string::npos) << repairs[0];
        UserData expected = Sound();
        if (c.repaired) c.repaired(expected);
        EXPECT_EQ(record, expected) << c.says;
        // A second pass must find nothing, or a record would be reported as faulty again after its
        // repair.
        EXPECT_TRUE(UserDataCheck::Repair(record).empty()) << "a repaired record is sound: " << c.says;
    }
}

}  // namespace
