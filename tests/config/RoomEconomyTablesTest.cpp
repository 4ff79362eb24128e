/*
 * Pins the room economy tables to known figures: prices and costs by level, price stages, speeds,
 * next-machine costs, icons and models. The tests use two ways in: Lis for the rows in order, and
 * Tem for one row by numeric key, which is null when the key is absent. Room accessors count from
 * 1 to 5. Float results are compared exactly, apart from one product computed in the test, so a
 * table value must round to the same float as its literal.
 */
#include "config/CarrierLevelTemplate.h"
#include "config/CarrierPriceUpTemplate.h"
#include "config/CarrierTemplate.h"
#include "config/MainCarrierTemplate.h"
#include "config/MainPriceTemplate.h"
#include "config/MainSpeedTemplate.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(MainPriceTemplate, GeneratedRowsMatchTheQuotedRows) {
    struct Quoted {
        int level;
        float cost[5];
        float price[5];
    };
    // The levels include the pairs 24/25, 49/50, 74/75 and 99/100, where the price jumps: room 1
    // goes from 3.23 at level 24 to 3.89 at 25, and then only to 3.9 at 26. Costs rise without
    // such a jump.
    const Quoted quoted[] = {
        {1, {20.3f, 5, 10, 100, 249.9f}, {3, 0.8f, 1.5f, 4, 15}},
        {2, {20.6f, 5.1f, 10.2f, 102, 254.9f}, {3.01f, 0.88f, 1.68f, 4.8f, 19.5f}},
        {3, {20.9f, 5.2f, 10.4f, 104, 260}, {3.02f, 0.96f, 1.86f, 5.6f, 24}},
        {24, {28, 7.9f, 15.8f, 157.7f, 394}, {3.23f, 2.64f, 5.64f, 22.4f, 118.5f}},
        {25, {28.4f, 8, 16.1f, 160.8f, 401.9f}, {3.89f, 3.26f, 6.98f, 27.84f, 147.6f}},
        {26, {28.8f, 8.2f, 16.4f, 164.1f, 410}, {3.9f, 3.36f, 7.2f, 28.8f, 153}},
        {49, {39.7f, 12.9f, 25.9f, 258.7f, 646.4f}, {4.18f, 5.57f, 12.17f, 50.88f, 277.2f}},
        {50, {40.3f, 13.2f, 26.4f, 263.9f, 659.4f}, {5.03f, 6.8f, 14.86f, 62.21f, 339.12f}},
        {51, {40.8f, 13.5f, 26.9f, 269.1f, 672.5f}, {5.04f, 6.91f, 15.12f, 63.36f, 345.6f}},
        {74, {56.4f, 21.2f, 42.4f, 424.4f, 1060.5f}, {5.37f, 9.56f, 21.08f, 89.86f, 494.64f}},
        {75, {57.2f, 21.6f, 43.3f, 432.9f, 1081.7f}, {8.08f, 14.52f, 26.68f, 113.76f, 626.4f}},
        {99, {80, 34.8f, 69.6f, 696.2f, 1739.7f}, {8.6f, 18.66f, 34.45f, 148.32f, 820.8f}},
        {100, {81.1f, 35.5f, 71, 710.1f, 1774.5f}, {12.93f, 28.25f, 52.16f, 224.64f, 1243.35f}},
    };
    for (const auto& q : quoted) {
        const MainPriceTemplate* row = MainPriceTemplate::Tem(1000 + q.level);
        ASSERT_NE(row, nullptr) << q.level;
        EXPECT_EQ(row->level_min, q.level);
        for (int room = 1; room <= 5; ++room) {
            EXPECT_EQ(row->PriceGodlen(room), q.cost[room - 1]) << "level " << q.level << " room " << room;
            EXPECT_EQ(row->Price(room), q.price[room - 1]) << "level " << q.level << " room " << room;
        }
    }
}

TEST(MainPriceTemplate, CoversLevelsOneToHundredInOrderAndEndsThere) {
    const auto rows = MainPriceTemplate::Lis();
    ASSERT_EQ(rows.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(rows[i]->key, std::to_string(1001 + i));
        EXPECT_EQ(rows[i]->level_min, i + 1);
    }
    // Beyond level 100 the economy code computes prices from the rule itself.
    EXPECT_EQ(MainPriceTemplate::Tem(1101), nullptr);
    // Both neighbours of the key range 1001 to 1100 give null instead of the nearest row.
    EXPECT_EQ(MainPriceTemplate::Tem(1000), nullptr);
    EXPECT_EQ(MainPriceTemplate::Tem(1100)->room01_price, 12.93f);
}

TEST(MainPriceTemplate, RuleConstantsGiveTheUnroundedPriceBeyondTheTable) {
    // Level 101, room 1: (B + S × (L + 1)) × stage multiplier = (3 + 0.01 × 102) × 3.24.
    const MainPriceRule* rule = MainPriceRule::Of(1);
    ASSERT_NE(rule, nullptr);
    // Level 101 falls in the stage that starts at 100, so Parameter(1) is 3.24 and the result is
    // 4.02 × 3.24 = 13.0248; the tolerance below covers float rounding.
    const auto* stage = CarrierPriceUpTemplate::StageOf(101);
    ASSERT_NE(stage, nullptr);
    EXPECT_NEAR((rule->B + rule->S * 102) * stage->Parameter(1), 13.0248, 1e-5);
    EXPECT_EQ(MainPriceRule::Of(0), nullptr);
    EXPECT_EQ(MainPriceRule::Of(6), nullptr);
}

TEST(CarrierPriceUpTemplate, StagesByPriceLevel) {
    const auto rows = CarrierPriceUpTemplate::Lis();
    ASSERT_EQ(rows.size(), 20u);
    const int thresholds[] = {1, 25, 50, 75, 100, 150, 200, 300, 400, 500,
                              600, 700, 800, 900, 1000, 1250, 1500, 2000, 2250, 2500};
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(rows[i]->key, std::to_string(i + 1));
        EXPECT_EQ(rows[i]->level, thresholds[i]);
        // Rooms 1 and 2 share one multiplier and rooms 3 to 5 another, so a change to one room in
        // a stage has to be made for its whole group.
        EXPECT_EQ(rows[i]->room01_parameter, rows[i]->room02_parameter);
        EXPECT_EQ(rows[i]->room03_parameter, rows[i]->room04_parameter);
        EXPECT_EQ(rows[i]->room04_parameter, rows[i]->room05_parameter);
    }
    struct Case {
        int level;
        const char* key;
    };
    // StageOf takes the last row whose threshold is not above the level: 24 is still stage 1, 25
    // starts stage 2, 2499 stays in stage 19, which begins at 2250, and 99999 ends in stage 20.
    // Level 0 lies below the first threshold and has no stage, written here as a null key.
    for (const Case c : {Case{0, nullptr}, Case{1, "1"}, Case{24, "1"}, Case{25, "2"}, Case{101, "5"},
                         Case{2499, "19"}, Case{2500, "20"}, Case{99999, "20"}}) {
        const auto* stage = CarrierPriceUpTemplate::StageOf(c.level);
        if (!c.key) {
            EXPECT_EQ(stage, nullptr);
        } else {
            ASSERT_NE(stage, nullptr);
            EXPECT_EQ(stage->key, c.key) << c.level;
        }
    }
    EXPECT_EQ(CarrierPriceUpTemplate::Tem(4)->room01_parameter, 2.16f);
    EXPECT_EQ(CarrierPriceUpTemplate::Tem(4)->room03_parameter, 1.8f);
    EXPECT_EQ(CarrierPriceUpTemplate::Tem(6)->room05_parameter, 4.725f);
    EXPECT_EQ(CarrierPriceUpTemplate::Tem(19)->room03_parameter, 282910336.0f);
    EXPECT_EQ(CarrierPriceUpTemplate::Tem(20)->room01_parameter, 1.202773e10f);
    EXPECT_EQ(CarrierPriceUpTemplate::Tem(20)->room05_parameter, 8.77022e9f);
}

TEST(MainSpeedTemplate, SpeedsFollowTheRuleExceptAtTheTop) {
    const auto rows = MainSpeedTemplate::Lis();
    ASSERT_EQ(rows.size(), 30u);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(rows[i]->key, std::to_string(i + 1));
        EXPECT_EQ(rows[i]->level, i + 1);
    }
    const auto* first = MainSpeedTemplate::Tem(1);
    EXPECT_EQ(first->room01_speed, 9.0f);
    EXPECT_EQ(first->room02_speed, 19.0f);
    EXPECT_EQ(first->room03_speed, 24.0f);
    EXPECT_EQ(first->room04_speed, 20.0f);
    EXPECT_EQ(first->room05_speed, 30.0f);
    const auto* l29 = MainSpeedTemplate::Tem(29);
    EXPECT_EQ(l29->room01_speed, 3.4f);
    EXPECT_EQ(l29->room02_speed, 14.24f);
    EXPECT_EQ(l29->room05_speed, 21.6f);
    // The last row leaves the even steps. Room 1 drops from 9 to 3.4 over 28 levels, 0.2 each,
    // which would give 3.2 at level 30, but the table holds 3; room 5 at 0.3 each would give 21.3
    // and holds 21.
    const auto* top = MainSpeedTemplate::Tem(30);
    const float topSpeeds[] = {3, 14, 15.3f, 14.2f, 21};
    for (int room = 1; room <= 5; ++room) EXPECT_EQ(top->Speed(room), topSpeeds[room - 1]) << room;
    EXPECT_EQ(MainSpeedTemplate::Tem(31), nullptr);
}

TEST(MainSpeedTemplate, UpgradeCosts) {
    struct Case {
        int level;
        float costs[5];
    };
    // Level 30 is the last row and holds 0 to 4, far below level 29, so its values do not continue
    // the growth. Five different numbers per row also reveal a room index that is off by one.
    const Case cases[] = {
        {1, {100, 350, 900, 1500, 3000}},
        {8, {8500, 16000, 31000, 310000, 800000}},
        {16, {2180000, 42000000, 90000000, 900000000, 2.1e9f}},
        {22, {1.187e9f, 3.06424e11f, 6.13e11f, 6.2e12f, 2e13f}},
        {29, {8.677543e13f, 2.3203162e18f, 4.641011e18f, 4.6410113e19f, 1.15971e20f}},
        {30, {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        const auto* row = MainSpeedTemplate::Tem(c.level);
        for (int room = 1; room <= 5; ++room)
            EXPECT_EQ(row->SpeedGodlen(room), c.costs[room - 1]) << "level " << c.level << " room " << room;
    }
}

TEST(MainCarrierTemplate, NextMachineCostsAndPriceLevels) {
    const auto rows = MainCarrierTemplate::Lis();
    ASSERT_EQ(rows.size(), 9u);
    // Close to the price stages but a list of its own: 1200 is no stage threshold, so these levels
    // cannot be read from the stage table.
    const int priceLevels[] = {1, 50, 100, 200, 500, 700, 800, 1000, 1200};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(rows[i]->key, std::to_string(1001 + i));
        EXPECT_EQ(rows[i]->level, i + 1);
        EXPECT_EQ(rows[i]->pricelevel, priceLevels[i]);
    }
    EXPECT_EQ(MainCarrierTemplate::Tem(1002)->room02_carriernum_godlen, 1000.0f);
    EXPECT_EQ(MainCarrierTemplate::Tem(1005)->room01_carriernum_godlen, 1e11f);
    // Costs end per room: room 1 has 1e11 in row 1005 and 0 in row 1006, while room 5 still has a
    // cost in row 1008. In the last row all five are 0.
    EXPECT_EQ(MainCarrierTemplate::Tem(1006)->room01_carriernum_godlen, 0.0f);
    EXPECT_EQ(MainCarrierTemplate::Tem(1008)->room05_carriernum_godlen, 1.28e15f);
    for (int room = 1; room <= 5; ++room) EXPECT_EQ(MainCarrierTemplate::Tem(1009)->CarrierNumGodlen(room), 0.0f);
}

TEST(CarrierLevelTemplate, IconsAndModelsFollowTheNamingRule) {
    const auto rows = CarrierLevelTemplate::Lis();
    ASSERT_EQ(rows.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(rows[i]->key, std::to_string(i + 1));
        // Icon rows and price stages share key and threshold, so a stage number picks the matching
        // row in both tables.
        EXPECT_EQ(rows[i]->level, CarrierPriceUpTemplate::Tem(i + 1)->level);
    }
    const auto* s1 = CarrierLevelTemplate::Tem(1);
    EXPECT_EQ(s1->room01_icon, "img_frontdesk01_part01");
    EXPECT_EQ(s1->room01_modle, 101);
    EXPECT_EQ(s1->room05_icon, "img_swimmingpool0001_part01");
    EXPECT_EQ(s1->room05_modle, 101);
    // In rooms 1 to 4 the samples count five parts per picture set: row 6 is set 2, part 1, hence
    // 02_part01 and 201, and row 20 is set 4, part 5, hence 405. Room 5 keeps one set and runs its
    // part up to 20, hence 120.
    const auto* s6 = CarrierLevelTemplate::Tem(6);
    EXPECT_EQ(s6->room02_icon, "img_bathtub02_part01");
    EXPECT_EQ(s6->room02_modle, 201);
    const auto* s20 = CarrierLevelTemplate::Tem(20);
    EXPECT_EQ(s20->room03_icon, "img_dresser04_part05");
    EXPECT_EQ(s20->room04_icon, "img_bed04_part05");
    EXPECT_EQ(s20->room04_modle, 405);
    EXPECT_EQ(s20->room05_icon, "img_swimmingpool0001_part20");
    EXPECT_EQ(s20->room05_modle, 120);
    // There is no room 6; Icon answers with an empty name instead of failing.
    EXPECT_EQ(s20->Icon(6), "");
}

TEST(CarrierTemplate, MachineModels) {
    const auto rows = CarrierTemplate::Lis();
    ASSERT_EQ(rows.size(), 5u);
    const char* models[] = {"vonta4_frontdesk", "vonta4_bathtub", "vonta4_dresser", "vonta4_bed",
                            "vonta4_swimmingpool"};
    for (int room = 1; room <= 5; ++room) {
        // One row per room, keyed by room times 1000 plus 1: room 3 is key 3001 and sits at index
        // 2.
        EXPECT_EQ(rows[room - 1]->key, std::to_string(room * 1000 + 1));
        EXPECT_EQ(rows[room - 1]->model, models[room - 1]);
    }
}
