/*
 * Pins the contents of the game's tables: which keys exist, in what order, and the values of
 * chosen rows. Small helpers build key lists, so a test can compare a table's keys in one
 * expression before it looks at single rows. Rows are reached through Lis, in table order, or
 * through Tem by key. Some tests also drive logic built on the rows: splitting effect values,
 * following task and guide chains, and the weighted gift draw. A change to the table data must be
 * matched by the figures here.
 */
#include "config/FluidTemplate.h"
#include "config/GiftTemplate.h"
#include "config/GlobalTemplate.h"
#include "config/GuideTemplate.h"
#include "config/MissionTemplate.h"
#include "config/PreachTemplate.h"
#include "config/RandomEventTemplate.h"
#include "config/ResVersionTemplate.h"
#include "config/SecretaryLevelTemplate.h"
#include "config/SoundTemplate.h"
#include "config/TaskTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// Works for a row type whose Lis() yields row pointers and which has a key. The table's order is
// kept, so comparing the result checks order, gaps and count at once.
template <class Row>
std::vector<std::string> KeysOf() {
    std::vector<std::string> keys;
    for (const Row* row : Row::Lis()) keys.push_back(row->key);
    return keys;
}

// Both ends are included: Range(1, 3) gives "1", "2", "3". Keys are text in the tables, hence the
// conversion.
std::vector<std::string> Range(int from, int to) {
    std::vector<std::string> keys;
    for (int k = from; k <= to; ++k) keys.push_back(std::to_string(k));
    return keys;
}

// Appends the lists in the order given without sorting or removing duplicates, so blocks of keys
// can be listed as they stand in a table.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace

TEST(GlobalTemplate, AllConstantsInOrder) {
    const std::vector<std::pair<const char*, float>> expected = {
        {"lannes_para01", 0.1f}, {"lannes_para02", 5}, {"investor_time_min", 80}, {"investor_time_max", 150},
        {"investor_coin_weight", 70}, {"investor_diamond_weight", 30}, {"investor_diamond_min", 15},
        {"investor_diamond_max", 20}, {"Draw_once", 50}, {"Draw_ten_times", 450}, {"game001_cd", 300},
        {"investor_cd_first", 90}, {"cola_cd_first", 120}, {"investor_cd", 40}, {"cola_cd", 40},
        {"publicity_cd", 60}, {"drainage_cd", 40}, {"star_reward", 100}, {"visitor_rate", 0.1f},
        {"classify_max", 30}, {"upgrade_max_level", 30}, {"grade_wait", 3}, {"addPeopleWithSkill", 10},
        {"initiate_coin", 700}, {"initiate_diamond", 20}};
    const auto rows = GlobalTemplate::Lis();
    // The sizes must agree before the loop, which uses the same index for both lists.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->key, expected[i].first);
        // Exact comparison works because a table value and its literal, such as 0.1f, both round
        // to the same nearest float.
        EXPECT_EQ(rows[i]->goobal_num, expected[i].second) << expected[i].first;
    }
    EXPECT_EQ(GlobalTemplate::Tem("initiate_coin")->goobal_num, 700.0f);
}

TEST(MissionTemplate, FiveRoomsAndNoSixth) {
    // Tem returns null for an unknown key, as the last check shows, so a wrong key list ends the
    // test here before a null row is dereferenced.
    ASSERT_EQ(KeysOf<MissionTemplate>(), Range(1, 5));
    const auto* r1 = MissionTemplate::Tem(1);
    EXPECT_EQ(r1->mission_name, 1006);
    EXPECT_EQ(r1->mission_des, 1007);
    EXPECT_EQ(r1->carrier_id, "1");
    EXPECT_EQ(r1->carrier_num, 6);
    EXPECT_EQ(r1->card, "101,102");
    EXPECT_EQ(r1->golden, 0.0f);
    // The key may be given as text or as a number; both forms find rows by the same key.
    const auto* r5 = MissionTemplate::Tem("5");
    EXPECT_EQ(r5->mission_name, 1014);
    EXPECT_EQ(r5->carrier_num, 9);
    EXPECT_EQ(r5->card, "109,110");
    EXPECT_EQ(r5->golden, 5000000.0f);
    EXPECT_EQ(MissionTemplate::Tem(3)->golden, 5000.0f);
    EXPECT_EQ(MissionTemplate::Tem(4)->golden, 200000.0f);
    EXPECT_EQ(MissionTemplate::Tem(6), nullptr);
}

TEST(FluidTemplate, RowOrderAndRows) {
    const auto keys = KeysOf<FluidTemplate>();
    // The table is not in numeric order: the block from 101 comes last, and 1017 is left out
    // between two blocks.
    ASSERT_EQ(keys, Join({Range(1, 8), Range(1001, 1016), Range(1018, 1021), Range(101, 106)}));
    // The blocks before it hold 8 + 16 + 4 = 28 rows, so index 28 is the first row of the last
    // block.
    EXPECT_EQ(keys[28], "101");
    EXPECT_EQ(FluidTemplate::Tem(1017), nullptr);

    const auto* customer = FluidTemplate::Tem(5);
    EXPECT_EQ(customer->name, 0);
    // This is the four-letter text "null", not an empty cell or a null pointer.
    EXPECT_EQ(customer->img_name, "null");
    EXPECT_EQ(customer->model_name, "vonta4_dog01");
    EXPECT_EQ(customer->level_max, 10);
    EXPECT_EQ(customer->chip_levelup_need_num, "");
    EXPECT_EQ(customer->effect_value, "");
    EXPECT_EQ(customer->isComplex, 2);
    EXPECT_EQ(customer->weight, 15);

    const auto* receptionist = FluidTemplate::Tem(1002);
    EXPECT_EQ(receptionist->name, 6002);
    EXPECT_EQ(receptionist->img_name, "img_card_receptionist01");
    EXPECT_EQ(receptionist->model_name, "vonta4_card_receptionist01");
    EXPECT_EQ(receptionist->chip_num, 1);
    EXPECT_EQ(receptionist->chip_levelup_need_num, "1,1,2,2,3,3,5,5,7,7");
    EXPECT_EQ(receptionist->level_max, 20);
    EXPECT_EQ(receptionist->effect_type, 4);
    EXPECT_EQ(receptionist->effect_area, 1);
    EXPECT_EQ(receptionist->effect_value, "0,3,6,9,12,15,18,21,24,27,30");
    EXPECT_EQ(receptionist->disappear, "vonta4_card_receptionist00");
    EXPECT_EQ(receptionist->isComplex, 1);

    const auto* fruit = FluidTemplate::Tem(1011);  // has a disappear object yet is not complex
    EXPECT_EQ(fruit->disappear, "vonta4_card_fruit00");
    EXPECT_EQ(fruit->isComplex, 0);

    const auto* vegetables = FluidTemplate::Tem(1016);
    EXPECT_EQ(vegetables->effect_type, 10);
    EXPECT_EQ(vegetables->effect_area, 6);
    const auto* rabbit = FluidTemplate::Tem(1020);
    // Eleven values in steps of 600, from 6000 to 6000 + 10 * 600 = 12000.
    EXPECT_EQ(rabbit->effect_value, "6000,6600,7200,7800,8400,9000,9600,10200,10800,11400,12000");
    EXPECT_EQ(rabbit->weight, 30);
    EXPECT_EQ(FluidTemplate::Tem(1019)->effect_value, "30,36,42,48,54,60,66,72,78,84,90");

    const auto* pet = FluidTemplate::Tem(105);
    EXPECT_EQ(pet->name, 5005);
    EXPECT_EQ(pet->img_name, "img_card_vonta4_cat07");
    EXPECT_EQ(pet->model_name, "vonta4_cat07");
    EXPECT_EQ(pet->effect_type, 1);
    EXPECT_EQ(pet->effect_area, 7);
    EXPECT_EQ(pet->effect_value, "0,25,50,75,100,125,150,175,200,225,250");
    EXPECT_EQ(pet->weight, 10);

    for (const auto* row : FluidTemplate::Lis()) {
        if (row->chip_num == 1) {
            // A search with rfind from position 0 can match only at the start, so a result of 0
            // means that the name begins with this prefix.
            EXPECT_EQ(row->img_name.rfind("img_card_", 0), 0u) << row->key;
            // Ten commas mean eleven values, as in "0,3,6,...,30".
            EXPECT_EQ(std::count(row->effect_value.begin(), row->effect_value.end(), ','), 10) << row->key;
        }
    }
}

// A card's effect values are read once with the row: every entry keeps its text, and an
// entry that is no number keeps no value (its reader reports it).
TEST(FluidTemplate, EffectValuesAreSplitOnceWithTheirNumbers) {
    struct Case {
        const char* list;
        std::vector<std::string> texts;
        std::vector<std::optional<float>> values;
    };
    // Empty text gives no entries, but a comma at either end adds an empty entry, so "1,x," has
    // three. Dropping such entries would shift the index of those after them.
    const std::vector<Case> cases = {
        {"", {}, {}},
        {"7", {"7"}, {7.0f}},
        {"0,2.5,-1e2", {"0", "2.5", "-1e2"}, {0.0f, 2.5f, -100.0f}},
        {"1,x,", {"1", "x", ""}, {1.0f, std::nullopt, std::nullopt}},
        {",3", {"", "3"}, {std::nullopt, 3.0f}},
    };
    for (const Case& c : cases) {
        const auto entries = FluidTemplate::SplitEffectValues(c.list);
        ASSERT_EQ(entries.size(), c.texts.size()) << c.list;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].text, c.texts[i]) << c.list;
            // The values are optional, so an entry that is no number is told apart from one that
            // is 0.
            EXPECT_EQ(entries[i].value, c.values[i]) << c.list << " entry " << i;
        }
    }
    // The table's rows carry the entries of their own text.
    for (const FluidTemplate* row : FluidTemplate::Dic().Rows()) {
        // Splits the row's text again and compares it with the entries stored in the row, so the
        // two cannot drift apart.
        const auto expected = FluidTemplate::SplitEffectValues(row->effect_value);
        ASSERT_EQ(row->effect_entries.size(), expected.size()) << row->key;
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(row->effect_entries[i].value, expected[i].value) << row->key;
    }
    // Index 10 is the eleventh value: 30 + 10 * 6 = 90. Using at() makes a list that is too short
    // throw instead of reading past its end.
    EXPECT_EQ(FluidTemplate::Tem(1019)->effect_entries.at(10).value, 90.0f);
    EXPECT_TRUE(FluidTemplate::Tem(3)->effect_entries.empty());
}

TEST(TaskTemplate, ChainsExpandIntoRows) {
    const auto keys = KeysOf<TaskTemplate>();
    // 129 + 67 + 3 = 199 rows, with the 2000 block ahead of the 1000 block.
    ASSERT_EQ(keys, Join({Range(2001, 2129), Range(1001, 1067), {"1100", "1200", "1300"}}));
    const auto rows = TaskTemplate::Lis();
    // A parent of 0 marks a row that follows no other, so this counts the starting points of the
    // chains, single rows included.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const TaskTemplate* r) { return r->parent_task == 0; }), 41);

    // Follow-up of a completed row: the row naming it as parent.
    auto next = [&](int key) -> const TaskTemplate* {
        for (const auto* r : rows)
            if (r->parent_task == key) return r;
        return nullptr;
    };
    EXPECT_EQ(next(1044)->key, "1045");
    EXPECT_EQ(next(1047), nullptr);

    const auto* r2009 = TaskTemplate::Tem(2009);
    EXPECT_EQ(r2009->task_name, 2001);
    EXPECT_EQ(r2009->task_guide, 3001);
    EXPECT_TRUE(r2009->isFormat);
    EXPECT_EQ(r2009->execute_condition, "jiage");
    EXPECT_EQ(r2009->execute_value, 500);
    EXPECT_EQ(r2009->execute_id, 1);
    EXPECT_EQ(r2009->reward, 2);
    EXPECT_EQ(r2009->value, "66000");
    const auto* r2010 = next(2009);
    // Stops the test when the follow-up row is not found, because the next lines dereference it.
    ASSERT_NE(r2010, nullptr);
    EXPECT_EQ(r2010->key, "2010");
    EXPECT_EQ(r2010->reward, 3);
    EXPECT_EQ(r2010->value, "20");

    EXPECT_EQ(TaskTemplate::Tem(2014)->parent_task, 2013);
    // 2014 still follows 2013 while 2015 has no parent, so a new chain begins at 2015.
    EXPECT_EQ(TaskTemplate::Tem(2015)->parent_task, 0);
    // Counted from 2015, the twelfth row is 2015 + 11 = 2026, so 2027 is the first with the other
    // reward.
    EXPECT_EQ(TaskTemplate::Tem(2026)->reward, 2);  // chain 2002 pays coins for its first 12 rows
    EXPECT_EQ(TaskTemplate::Tem(2027)->reward, 3);
    EXPECT_EQ(TaskTemplate::Tem(2064)->value, "2300000000");  // beyond the integer range, kept as text
    EXPECT_EQ(TaskTemplate::Tem(2090)->execute_value, 2500);

    const auto* hire = TaskTemplate::Tem(1001);
    EXPECT_EQ(hire->task_name, 2016);
    EXPECT_EQ(hire->execute_condition, "lixianFirst");
    EXPECT_EQ(hire->task_guide, 3004);
    EXPECT_FALSE(hire->isFormat);
    EXPECT_EQ(hire->value, "50");
    const auto* manager = TaskTemplate::Tem(1006);
    EXPECT_EQ(manager->execute_condition, "lixian");
    EXPECT_EQ(manager->task_guide, 3005);
    EXPECT_TRUE(manager->isFormat);
    EXPECT_EQ(manager->execute_value, 30);
    EXPECT_EQ(manager->parent_task, 1005);

    const auto* skin = TaskTemplate::Tem(1029);
    EXPECT_EQ(skin->execute_condition, "pifu");
    EXPECT_EQ(skin->value, "0");
    const auto* room2 = TaskTemplate::Tem(1025);
    EXPECT_EQ(room2->execute_condition, "guanqia");
    EXPECT_EQ(room2->execute_id, 2);
    EXPECT_EQ(room2->task_guide, 3007);
    EXPECT_EQ(TaskTemplate::Tem(1054)->isFormat, true);   // 2031 formats its goal, 2028 does not
    EXPECT_EQ(TaskTemplate::Tem(1048)->isFormat, false);
    const auto* shop = TaskTemplate::Tem(1100);
    EXPECT_EQ(shop->execute_condition, "shangdian");
    EXPECT_EQ(shop->execute_value, 5000);
    EXPECT_EQ(shop->parent_task, 0);
    EXPECT_EQ(TaskTemplate::Tem(1300)->execute_condition, "youxi");
}

TEST(GuideTemplate, StepsAndTriggers) {
    ASSERT_EQ(KeysOf<GuideTemplate>(), Range(1, 24));
    const auto* s3 = GuideTemplate::Tem(3);
    EXPECT_EQ(s3->panelUrl, "");
    EXPECT_EQ(s3->triggerType, 2);
    EXPECT_EQ(s3->desStringId, 8003);
    EXPECT_TRUE(s3->toHome);
    EXPECT_EQ(s3->camereMove, "-2.572387,-6.18529,0");
    EXPECT_EQ(s3->followCamera, 1);
    const auto* s13 = GuideTemplate::Tem(13);
    EXPECT_EQ(s13->panelUrl, "UIGameCenterPanel");
    EXPECT_EQ(s13->btnUrl, "ToggleGroup/Contents/Content2/Center/ToggleGroup/Toggle2/Image");
    EXPECT_FALSE(s13->toHome);
    EXPECT_EQ(GuideTemplate::Tem(19)->btnUrl, "Bottom/Div (1)/Carrier_BtnUp");
    // The spaces after the commas are part of the expected text: the cell is kept as written, and
    // code that splits it has to cope with both spellings.
    EXPECT_EQ(GuideTemplate::Tem(21)->camereMove, "-7.840736, 4.98168, 0");
    EXPECT_EQ(GuideTemplate::Tem(23)->camereMove, "1.454819,-2.345145,0");
    EXPECT_EQ(GuideTemplate::Tem(24)->btnUrl, "Offset/BtnOk");

    // Collects the keys from a trigger's first step along nextGoOn, where 0 ends the sequence. The
    // limit of 100 steps keeps a loop in the data from hanging the test.
    auto sequence = [](int trigger) {
        std::vector<std::string> steps;
        for (const GuideTemplate* s = GuideTemplate::StartOf(trigger); s && steps.size() < 100;
             s = s->nextGoOn ? GuideTemplate::Tem(s->nextGoOn) : nullptr)
            steps.push_back(s->key);
        return steps;
    };
    EXPECT_EQ(sequence(1), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(sequence(2), (std::vector<std::string>{"3"}));
    EXPECT_EQ(sequence(3), (std::vector<std::string>{"4"}));
    // One trigger runs through twenty steps, 5 to 24; together with the three short sequences
    // before it, this covers the 24 keys once each.
    EXPECT_EQ(sequence(4), Range(5, 24));
    // A trigger without steps gives null, which the sequence helper would turn into an empty list.
    EXPECT_EQ(GuideTemplate::StartOf(5), nullptr);
}

TEST(EventGiftLeafletTables, Rows) {
    ASSERT_EQ(KeysOf<RandomEventTemplate>(), Range(1, 1));
    const auto* ev = RandomEventTemplate::Tem(1);
    EXPECT_EQ(ev->Type, 3);
    EXPECT_EQ(ev->Tips, 1302);
    EXPECT_EQ(ev->RewardType, 3);
    EXPECT_EQ(ev->Reward, "8,15");
    EXPECT_EQ(ev->Time_Limt, 30);
    EXPECT_EQ(ev->Para, 5);
    EXPECT_EQ(ev->CD, 500);
    EXPECT_EQ(ev->Camera, "-5.023267,-0.2192268,0");

    ASSERT_EQ(KeysOf<PreachTemplate>(), Range(1, 4));
    struct Leaflet {
        int name;
        float rate;
        int time, type, value, maxUse;
    };
    // Listed in key order from 1, so entry i belongs to row i + 1.
    const Leaflet leaflets[] = {{1020, 0.12f, 30, 1, 50, 1}, {1021, 0.14f, 60, 1, 125, 1},
                                {1022, 0.16f, 120, 3, 1, 0}, {1023, 0.2f, 240, 2, 30, 0}};
    for (int i = 0; i < 4; ++i) {
        const auto* p = PreachTemplate::Tem(i + 1);
        EXPECT_EQ(p->name, leaflets[i].name);
        EXPECT_EQ(p->custom_rate, leaflets[i].rate);
        EXPECT_EQ(p->time, leaflets[i].time);
        EXPECT_EQ(p->type, leaflets[i].type);
        EXPECT_EQ(p->value, leaflets[i].value);
        EXPECT_EQ(p->max_use_num, leaflets[i].maxUse);
    }
}

TEST(GiftTemplate, PrizesAndDraw) {
    ASSERT_EQ(KeysOf<GiftTemplate>(), Range(1, 21));
    EXPECT_EQ(GiftTemplate::TotalWeight(), 1450);
    for (const auto* g : GiftTemplate::Lis()) EXPECT_EQ(g->item_type, 3);
    EXPECT_EQ(GiftTemplate::Tem(9)->item_num, 50);
    EXPECT_EQ(GiftTemplate::Tem(9)->weight, 30);
    EXPECT_EQ(GiftTemplate::Tem(17)->item_num, 388);
    struct Case {
        int draw;
        const char* key;
        int diamonds;
    };
    // The draws sit on the edges of the ranges. The upper edge is inclusive: 150 still gives the
    // first prize and 151 the second. The total weight, 1450, still gives the last prize.
    for (const Case c : {Case{0, "1", 18}, Case{150, "1", 18}, Case{151, "2", 20}, Case{1449, "21", 999},
                         Case{1450, "21", 999}}) {
        const auto* g = GiftTemplate::Pick(c.draw);
        ASSERT_NE(g, nullptr) << c.draw;
        EXPECT_EQ(g->key, c.key) << c.draw;
        EXPECT_EQ(g->item_num, c.diamonds) << c.draw;
    }
    // One past the total weight belongs to no prize, so a caller must draw from 0 to 1450 or
    // handle null.
    EXPECT_EQ(GiftTemplate::Pick(1451), nullptr);
}

TEST(SecretaryLevelTemplate, LevelsFromTheRule) {
    ASSERT_EQ(KeysOf<SecretaryLevelTemplate>(), Range(0, 30));
    // Prices for levels 0 to 6: 100 first, then 50 rising by 10 up to 100 at level 6. From level 7
    // on the price stays 100, which the loop expects without reading past the array.
    const int gems[] = {100, 50, 60, 70, 80, 90, 100};
    for (int level = 0; level <= 30; ++level) {
        const auto* row = SecretaryLevelTemplate::Tem(level);
        // Each level adds 15 to a base of 30: level 0 gives 30, level 2 gives 60 and level 30
        // gives 480.
        EXPECT_EQ(row->time, 30 + 15 * level);
        EXPECT_EQ(row->carriernum_gem, level <= 6 ? gems[level] : 100) << level;
    }
    EXPECT_EQ(SecretaryLevelTemplate::Tem(30)->time, 480);
}

TEST(SoundTemplate, Rows) {
    ASSERT_EQ(KeysOf<SoundTemplate>(),
              (std::vector<std::string>{"BGM:music_game", "Common:sound_golden", "Common:sound_diamonds",
                                        "Common:sound_eggmachine", "Common:sound_eggmachine_get",
                                        "Common:sound_button", "Common:sound_cultivate", "Common:sound_level"}));
    const auto* bgm = SoundTemplate::Tem("BGM:music_game");
    EXPECT_EQ(bgm->Name, "bg");
    EXPECT_TRUE(bgm->IsLoop);
    EXPECT_EQ(bgm->MutexSoundID, "");
    const auto* golden = SoundTemplate::Tem("Common:sound_golden");
    // A sound may name itself here, so code that reads this field must expect a sound's own key.
    EXPECT_EQ(golden->MutexSoundID, "Common:sound_golden");
    EXPECT_FALSE(golden->IsLoop);
    // The Name differs from the key's last part, so one cannot be derived from the other.
    EXPECT_EQ(SoundTemplate::Tem("Common:sound_eggmachine_get")->Name, "sound_eggmachine01");
    for (const auto* s : SoundTemplate::Lis()) {
        EXPECT_EQ(s->MutexAndStopSoundID, "") << s->key;
        EXPECT_EQ(s->MutexGapTime, 0.0f);
        EXPECT_EQ(s->Delay, 0.0f);
        EXPECT_EQ(s->Volume, 1.0f);
    }
    // A key with ":" is a single key part, so the sound keys look up as plain texts.
    EXPECT_EQ(SoundTemplate::Tem("Common", "sound_button"), SoundTemplate::Tem("Common:sound_button"));
    // Seven of the eight rows have "Common" as the part before the colon; the music row does not.
    EXPECT_EQ(SoundTemplate::Lis("Common").size(), 7u);
}

TEST(ResVersionTemplate, Rows) {
    ASSERT_EQ(KeysOf<ResVersionTemplate>(), (std::vector<std::string>{"aa", "bb"}));
    // The version is compared as text, since "1.0.1" with its two dots is no number.
    EXPECT_EQ(ResVersionTemplate::Tem("aa")->version, "1.0.1");
    EXPECT_EQ(ResVersionTemplate::Tem("bb")->version, "1.0.1");
}
