/*
 * Checks the card collection and the economy built on it: collecting and levelling cards, drawing
 * them, and turning rooms, cards and skills into prices, times and income. State lives in the
 * user, where GiveCard and SetRoom plant cards and rooms and CardManager reads them back, so
 * effects pile up within a test and the order of its steps matters. Cards start as chips at level
 * 0, and RecordCardChip must come before IsCollectCardAllById, which spends chips to raise the
 * level. Expected figures are mostly written as the product of their factors, so a failure shows
 * which factor is off.
 */
#include "config/FluidTemplate.h"
#include "config/Localization.h"
#include "progression/EconomyTestSupport.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

using CardManagerTest = EconomyTest;

// Chips one by one, each followed by the reveal's level-up attempt.
void GiveChips(int id, int chips) {
    // Recording and levelling alternate, so chips are spent as soon as a step can be paid. The
    // result of the attempt is ignored, since many chips do not complete a level.
    for (int i = 0; i < chips; ++i) {
        CardManager::instance().RecordCardChip(std::to_string(id));
        CardManager::instance().IsCollectCardAllById(id);
    }
}

TEST_F(CardManagerTest, NewPlayerOwnsTheEightCustomerTypes) {
    const auto& list = *user().CustomerCards();
    ASSERT_EQ(list.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(list[i].Id, i + 1);
        EXPECT_TRUE(list[i].IsDefault);
        EXPECT_EQ(list[i].Level, 0);
        EXPECT_EQ(list[i].Exp, 0);
    }
    // The default types are owned although they are at level 0, yet they do not count as collected
    // cards.
    EXPECT_EQ(cards().GetCardNum(), 0);
    EXPECT_TRUE(cards().IsGetCard("1"));
    EXPECT_FALSE(cards().IsGetCard("1001"));
    EXPECT_EQ(cards().GetCardById(1001), nullptr);

    GiveCard(1001, 1);
    cards().Init();  // an existing collection is left alone
    // The eight defaults plus the card just given: a second Init must neither reset nor double
    // them.
    EXPECT_EQ(user().CustomerCards()->size(), 9u);
}

TEST_F(CardManagerTest, FirstChipAddsTheCardAndTheRevealCollectsIt) {
    cards().RecordCardChip("1001");
    // The pointer is kept and read again after later calls, so it has to refer to the live card
    // and not to a copy.
    const CardStruct* card = cards().GetCardById(1001);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Exp, 1);
    EXPECT_EQ(card->Level, 0);
    EXPECT_FALSE(card->IsDefault);
    EXPECT_EQ(redDotRequests, 1);
    EXPECT_FALSE(cards().IsGetCard("1001"));  // chips only

    // Collecting costs the one chip: the level goes from 0 to 1 and Exp falls back to 0.
    EXPECT_TRUE(cards().IsCollectCardAllById(1001));
    EXPECT_EQ(card->Level, 1);
    EXPECT_EQ(card->Exp, 0);
    EXPECT_TRUE(cards().IsGetCard("1001"));
    EXPECT_EQ(cards().GetCardNum(), 1);

    cards().RecordCardChip("1001");  // a known card only counts the chip
    EXPECT_EQ(redDotRequests, 1);
    EXPECT_TRUE(cards().IsCollectCardAllById(1001));  // level 1 to 2 needs one chip
    cards().RecordCardChip("1001");
    EXPECT_FALSE(cards().IsCollectCardAllById(1001));  // level 2 to 3 needs two
    EXPECT_EQ(card->Level, 2);
    EXPECT_EQ(card->Exp, 1);
}

TEST_F(CardManagerTest, LevelsStopAtTenAfterThirtySixChips) {
    GiveChips(1001, 35);
    EXPECT_EQ(cards().GetCardById(1001)->Level, 9);
    // The 36th chip pays for the last step exactly, which is why nothing is left over in Exp.
    GiveChips(1001, 1);
    EXPECT_EQ(cards().GetCardById(1001)->Level, 10);
    EXPECT_EQ(cards().GetCardById(1001)->Exp, 0);

    GiveChips(1001, 20);  // chips keep counting, the level does not move
    EXPECT_EQ(cards().GetCardById(1001)->Level, 10);
    EXPECT_EQ(cards().GetCardById(1001)->Exp, 20);
    EXPECT_FALSE(cards().IsCollectCardAllById(1001));
    EXPECT_FLOAT_EQ(cards().GetCardBuffValue(CardBuff::buff3, 1), 0.5f);  // the eleventh entry

    cards().GetCardById(1001)->Level = 15;  // a saved level past the list keeps the top value
    EXPECT_FLOAT_EQ(cards().GetCardBuffValue(CardBuff::buff3, 1), 0.5f);
    // An unknown id is answered with false rather than an error.
    EXPECT_FALSE(cards().IsCollectCardAllById(9999));
    EXPECT_FALSE(cards().IsCollectCardAllById(3));  // customer types have no chip track
}

TEST_F(CardManagerTest, ChipWithAKeyThatIsNoNumberIsRefused) {
    LogCapture log;
    // The key must be a number as a whole; reading only its leading digits would file the chip
    // under card 10.
    cards().RecordCardChip("10x1");
    cards().RecordCardChip("");
    EXPECT_EQ(user().CustomerCards()->size(), 8u);
    EXPECT_TRUE(log.Contains("RecordCardChip: no card key"));
}

TEST_F(CardManagerTest, DrawsOnlyCardsTheBuiltRoomsAllow) {
    std::map<int, int> byArea;
    {
        LogCapture log;
        for (int i = 0; i < 600; ++i) {
            const std::string key = cards().GetCustomerCardWithLottery();
            ASSERT_FALSE(key.empty());
            const FluidTemplate* row = FluidTemplate::Tem(key);
            ASSERT_NE(row, nullptr);
            // Draws give cards only, not the default customer types 1 to 8.
            EXPECT_GT(std::stoi(key), 100);
            ++byArea[row->effect_area];
        }
        // Each draw is logged with its key. The 600 draws are enough to expect the shop-wide card
        // 1019 among them.
        EXPECT_TRUE(log.Contains("<color=#00FF00>中奖了:</color> <color=#F020F0>1019</color>\n"));
    }
    // Two rooms built (a new player): nothing of rooms 3 to 5.
    EXPECT_EQ(byArea.count(3) + byArea.count(4) + byArea.count(5), 0u);
    // The check above uses count because indexing the map would create the missing areas. Here an
    // entry made by indexing does no harm, as a value of 0 fails anyway.
    for (int area : {0, 1, 2, 6, 7}) EXPECT_GT(byArea[area], 0) << area;

    int chips = 0;
    // No level-up is tried in the loop, so no chips are spent and the sum of Exp equals the number
    // of draws.
    for (const CardStruct& c : *user().CustomerCards()) chips += c.IsDefault ? 0 : c.Exp;
    EXPECT_EQ(chips, 600);  // every draw recorded its chip

    // Room 5 is built while rooms 3 and 4 are not, so an area opens with its own room and does not
    // wait for those before it.
    SetRoom(5, 1);
    std::set<int> areas;
    for (int i = 0; i < 600; ++i) areas.insert(FluidTemplate::Tem(cards().GetCustomerCardWithLottery())->effect_area);
    EXPECT_TRUE(areas.count(5));
}

TEST_F(CardManagerTest, ArrivingCustomersAreOwnedCustomerTypes) {
    GiveChips(101, 1);
    // GiveChips has already raised the card to level 1, so the level is put back by hand to stand
    // for a card with chips only.
    cards().GetCardById(101)->Level = 0;  // chips only: not yet a customer type
    GiveCard(1001, 3);                     // items never walk in
    for (int i = 0; i < 300; ++i) {
        const int id = cards().GetRandomCustomeId();
        EXPECT_TRUE(id >= 1 && id <= 8) << id;
    }
    cards().GetCardById(101)->Level = 1;
    bool rare = false;
    // The draw is random, so the card gets up to 300 chances, and the loop ends at the first hit.
    for (int i = 0; i < 300 && !rare; ++i) rare = cards().GetRandomCustomeId() == 101;
    EXPECT_TRUE(rare);

    user().SetCustomerCards(std::vector<CardStruct>{});
    // With no cards at all, the first customer type is the fallback.
    EXPECT_EQ(cards().GetRandomCustomeId(), 1);
    user().SetCustomerCards(std::vector<CardStruct>{cards().NewCard(1002, false)});
    EXPECT_EQ(cards().GetRandomCustomeId(), 1);  // 100 refusals
}

TEST_F(CardManagerTest, PriceTableUpToLevelHundredAndTheFormulaBeyond) {
    struct Case {
        int room;
        int level;
        float price;
    };
    // Up to level 100 the prices are fixed figures. Beyond that they follow (step x (level + 1) +
    // base) x factor, as in room 1 at level 101: (0.01 x 102 + 3) x 3.24 = 4.02 x 3.24 = 13.0248.
    // Rooms 0 and 6 do not exist and cost nothing.
    const std::vector<Case> cases = {
        {1, 1, 3.0f},
        {1, 24, 3.23f},
        {1, 25, 3.89f},
        {1, 100, 12.93f},
        {1, 101, (0.01f * 102.0f + 3.0f) * 3.24f},  // 13.0248
        {2, 101, (0.08f * 102.0f + 0.8f) * 3.24f},
        {3, 150, (0.18f * 151.0f + 1.5f) * 4.725f},
        {5, 100, 1243.35f},
        {5, 2500, (4.5f * 2501.0f + 15.0f) * 8.77022e9f},
        {6, 10, 0.0f},
        {0, 10, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(CardManager::BasePrice(c.room, c.level), c.price) << c.room << "/" << c.level;
        // Only real rooms can be set up. For them, an ordinary customer without cards or skills
        // pays exactly the base price.
        if (c.room >= 1 && c.room <= 5) {
            SetRoom(c.room, c.level);
            EXPECT_FLOAT_EQ(cards().GetTotalIncome(c.room, "1"), c.price) << c.room << "/" << c.level;
        }
    }
    // A plain number beside the formula, so an error in writing the formula above would not go
    // unnoticed.
    EXPECT_NEAR(CardManager::BasePrice(1, 101), 13.0248f, 1e-4f);
}

TEST_F(CardManagerTest, PriceWithCardsAndTheCoinSkill) {
    EXPECT_FLOAT_EQ(cards().GetTotalIncome(1, "1"), 3.0f);
    GiveCard(1003, 2);  // room 1 coins +40 %
    EXPECT_FLOAT_EQ(cards().GetTotalIncome(1, "1"), 3.0f * 1.4f);
    EXPECT_FLOAT_EQ(cards().GetTotalIncome(2, "1"), 0.8f);  // another room's card does nothing here

    EXPECT_FLOAT_EQ(cards().GetTotalIncome(1, "101"), 3.0f * 1.4f);  // a rare pet without its card
    GiveCard(101, 3);  // +15 % for this pet
    // Pet and room bonuses multiply instead of adding up: 3 x 1.15 x 1.4 = 4.83, where a joint 55
    // % would give 4.65.
    EXPECT_FLOAT_EQ(cards().GetTotalIncome(1, "101"), 3.0f * 1.15f * 1.4f);
    EXPECT_FLOAT_EQ(cards().GetTotalIncome(1, "1"), 3.0f * 1.4f);

    user().UserSkill_paper();
    // The skill doubles the result after both cards: 4.83 becomes 9.66.
    EXPECT_FLOAT_EQ(cards().GetTotalIncome(1, "101"), 3.0f * 1.15f * 1.4f * 2.0f);
    EXPECT_FLOAT_EQ(cards().GetTotalIncome(3, "1"), 0.0f);  // room 3 not built
}

TEST_F(CardManagerTest, ServiceTimeWithCardsAndTheSpeedSkill) {
    EXPECT_FLOAT_EQ(cards().GetAnimationTimeAll(1, "1"), 9.0f);
    GiveCard(1002, 10);  // room 1 efficiency +30 %
    // Efficiency shortens the time by its share, 9 s x 0.7 = 6.3 s. The skill below halves that to
    // 3.15 s, and one of the ten rounds then takes 0.315 s.
    EXPECT_FLOAT_EQ(cards().GetAnimationTimeAll(1, "1"), 9.0f * 0.7f);
    user().UserSkill_cola();
    EXPECT_FLOAT_EQ(cards().GetAnimationTimeAll(1, "1"), 9.0f * 0.7f / 2.0f);
    EXPECT_FLOAT_EQ(cards().GetAnimationTimeOnce(1, "1"), 9.0f * 0.7f / 2.0f / 10.0f);

    SetRoom(2, 1, 1, 30);
    // The speed skill is still running from above, hence the division by 2. The last argument of
    // SetRoom, 30, has brought the time of room 2 from 19 s down to 14 s.
    EXPECT_FLOAT_EQ(cards().GetAnimationTimeAll(2, "5"), 14.0f / 2.0f);
    EXPECT_FLOAT_EQ(cards().GetAnimationTimeAll(6, "1"), 0.0f);
    EXPECT_FLOAT_EQ(cards().GetAnimationTimeAll(4, "1"), 0.0f);  // not built
}

TEST_F(CardManagerTest, BuffValues) {
    struct Case {
        CardBuff buff;
        float without;
        float withTopCard;
        int card;
    };
    // The values at level 10 replace the starting ones rather than adding to them: 30 people
    // become 90, not 120. Where the start is 0 the value is a fraction, so 2.0 means 200 %.
    const std::vector<Case> shopWide = {
        {CardBuff::buff6, 0.0f, 2.0f, 1018},
        {CardBuff::buff7, 30.0f, 90.0f, 1019},  // people, not a fraction
        {CardBuff::buff8, 60.0f, 120.0f, 1020},
        {CardBuff::buff9, 60.0f, 120.0f, 1021},
        {CardBuff::buff10, 0.0f, 2.0f, 1016},
    };
    for (const Case& c : shopWide) {
        EXPECT_FLOAT_EQ(cards().GetCardBuffValue(c.buff), c.without) << static_cast<int>(c.buff);
        GiveCard(c.card, 10);
        EXPECT_FLOAT_EQ(cards().GetCardBuffValue(c.buff), c.withTopCard) << static_cast<int>(c.buff);
    }
    EXPECT_EQ(cards().GetCardBuffValue(CardBuff::buff11), 0.0f);  // there is no row 1017
    EXPECT_EQ(cards().GetCardBuffValue(CardBuff::buff3), 0.0f);   // not a shop-wide kind

    EXPECT_FLOAT_EQ(cards().GetCardBuffValue(CardBuff::buff3, 2), 0.0f);
    GiveCard(1004, 4);
    EXPECT_FLOAT_EQ(cards().GetCardBuffValue(CardBuff::buff3, 2), 0.2f);
    EXPECT_FLOAT_EQ(cards().GetCardBuffValue(CardBuff::buff5, 6), 0.0f);  // no such room item
    {
        LogCapture log;
        // A kind that does not belong to a room gives 0 and leaves a warning in the log, instead
        // of stopping the game.
        EXPECT_FLOAT_EQ(cards().GetCardBuffValue(CardBuff::buff1, 7), 0.0f);
        EXPECT_TRUE(log.Contains("buff 获取途径似乎有点问题~"));
    }
    EXPECT_EQ(cards().GetBuffDes(CardBuff::buff5), Localization::Get(6105));
}

// Room bonuses come from the last row of their kind for the room, at the owned card's level.
TEST_F(CardManagerTest, RoomBonusesFollowTheLastRowOfTheirKindAndTheCardLevel) {
    // Works out the bonus afresh from the raw table text, so the manager is compared with the data
    // and not with itself.
    const auto expected = [](CardBuff buff, int area, int level) {
        const FluidTemplate* last = nullptr;
        for (const FluidTemplate* row : FluidTemplate::Dic().Rows()) {
            // Each match overwrites the one before, so the last row in table order wins.
            if (row->effect_type == static_cast<int>(buff) && row->effect_area == area) last = row;
        }
        if (!last) return 0.0f;
        std::vector<float> values;
        std::size_t start = 0;
        // The loop takes the entries that end in a comma, and the one after the last comma is
        // added below: from 5,10,15 it reads 5 and 10, and 15 follows.
        for (std::size_t comma; (comma = last->effect_value.find(',', start)) != std::string::npos; start = comma + 1) {
            values.push_back(std::stof(last->effect_value.substr(start, comma - start)));
        }
        values.push_back(std::stof(last->effect_value.substr(start)));
        // Levels past the list use its last entry, and percentages become fractions, so 20 gives
        // 0.2.
        return values[static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(values.size()) - 1))] / 100.0f;
    };
    // Includes level 0 and, with 15, a level past the top; the areas run beyond the real rooms on
    // both sides, where a missing row must give 0.
    for (int level : {0, 1, 4, 10, 15}) {
        for (int area = -1; area <= 17; ++area) {
            for (CardBuff buff : {CardBuff::buff3, CardBuff::buff4, CardBuff::buff5}) {
                // Gives the card of every matching row at this level, so the one that decides is
                // owned no matter which row that is.
                for (const FluidTemplate* row : FluidTemplate::Dic().Rows()) {
                    if (row->effect_type == static_cast<int>(buff) && row->effect_area == area) GiveCard(std::stoi(row->key), level);
                }
                EXPECT_FLOAT_EQ(cards().GetCardBuffValue(buff, area), expected(buff, area, level))
                    << static_cast<int>(buff) << " area " << area << " level " << level;
            }
        }
    }
    EXPECT_GT(cards().GetCardBuffValue(CardBuff::buff4, 3), 0.0f);  // the loops did reach owned cards
}

TEST_F(CardManagerTest, StaffCards) {
    // Room 5 has no staff card and answers 0, as do the numbers 0 and 6, which are no rooms.
    const std::vector<std::pair<int, int>> rooms = {{1, 1002}, {2, 1005}, {3, 1008}, {4, 1014}, {5, 0}, {0, 0}, {6, 0}};
    for (auto [room, card] : rooms) EXPECT_EQ(cards().GetCardId_people_byRoomID(room), card) << room;
    EXPECT_TRUE(cards().IsPeopleCard(1005));
    EXPECT_FALSE(cards().IsPeopleCard(1001));
}

TEST_F(CardManagerTest, IncomesPerSecond) {
    user().RoomDatas();  // the map reads the rooms before anything earns
    // Price divided by service time for the two starting rooms: 3 / 9 + 0.8 / 19 is about 0.375
    // coins a second.
    const double start = 3.0 / 9.0 + 0.8 / 19.0;
    EXPECT_NEAR(cards().GetIncomeSec(), start, 1e-6);
    EXPECT_NEAR(cards().GetIncomeSecWithShopEarn(), start, 1e-6);  // shopping area closed
    user().SetIsOpenLannes(true);
    // The open shopping area adds a tenth of the room income and a flat 5, so about 0.375 + 0.038
    // + 5 = 5.413.
    EXPECT_NEAR(cards().GetIncomeSecWithShopEarn(), start + (start * 0.1 + 5.0), 1e-5);

    SetRoom(2, 25, 3);
    // The third argument of SetRoom multiplies the income: three times 3.26 coins every 19 s,
    // about 0.515 a second.
    EXPECT_NEAR(cards().GetProfitByRoomId(2), 3 * 3.26 / 19.0, 1e-5);
    EXPECT_EQ(cards().GetProfitByRoomId(3), 0.0);
    user().UserSkill_paper();
    // The coin skill doubles all rooms together. The shopping area is still open, but this figure
    // leaves it out.
    EXPECT_NEAR(cards().GetIncomeSec(), 2 * (3.0 / 9.0 + 3 * 3.26 / 19.0), 1e-5);

    // Only room 1 counts here: room 2 would add about 9 a minute with its three places.
    EXPECT_EQ(cards().GetPeopleNumInLinePerMin(), 6);  // 60 / 9 s, cut
    SetRoom(1, 1, 3, 30);
    EXPECT_EQ(cards().GetPeopleNumInLinePerMin(), 60);
    user().UserSkill_cola();
    EXPECT_EQ(cards().GetPeopleNumInLinePerMin(), 120);

    user().MyUserData().roomDatas = std::vector<RoomData>{};
    // Without a single room the income is 1 and not 0.
    EXPECT_EQ(cards().GetIncomeSec(), 1.0);
}

TEST_F(CardManagerTest, LargeOfflineRewardIsAPlainInteger) {
    SetRoom(5, 2500, 9, 30);
    // Two hours at this income need more than 16 digits, a size where a double is commonly printed
    // with an exponent. The text must hold digits only, with neither exponent nor decimal point.
    const std::string reward = cards().GetOfflineRewardByTime(7200).GetValue();
    EXPECT_GT(reward.size(), 16u);
    EXPECT_EQ(reward.find_first_not_of("0123456789"), std::string::npos) << reward;
    EXPECT_EQ(cards().GetOfflineRewardByTime(0).GetValue(), "0");
}

TEST_F(CardManagerTest, IntegerPartOfAText) {
    // Cuts at the first point, so a text that starts with one gives an empty string and not 0; a
    // caller that needs a number has to allow for that.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"12.5", "12"}, {"12", "12"}, {".5", ""}, {"", ""}, {"1.2.3", "1"}};
    for (const auto& [text, whole] : cases) EXPECT_EQ(CardManager::GetIntString(text), whole) << text;
}

}  // namespace
