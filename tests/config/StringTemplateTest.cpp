/*
 * Guards the text tables against gaps and drift: which ids exist, whether both languages are
 * filled and carry the same placeholders, and whether ids named by other tables resolve. Lis
 * supplies the rows for whole-table checks, Tem a single row by number. Placeholders reduces a
 * text to its set of {n} marks, which is then compared between languages or with the arguments a
 * caller passes. The last test covers a separate table of reminder texts with one column per
 * language.
 */
#include "config/FluidTemplate.h"
#include "config/GuideTemplate.h"
#include "config/MissionTemplate.h"
#include "config/PreachTemplate.h"
#include "config/RandomEventTemplate.h"
#include "config/StringTemplate.h"
#include "config/StringsTemplate.h"
#include "config/TaskTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// The {n} placeholders of a text.
std::set<std::string> Placeholders(const std::string& text) {
    // A set, so repetition and order do not count: two languages may place {0} and {1} in a
    // different order and still match.
    std::set<std::string> found;
    for (std::size_t i = text.find('{'); i != std::string::npos; i = text.find('{', i + 1)) {
        // The scan runs over digits only; its cast matters because isdigit is undefined for the
        // negative char values that UTF-8 bytes can have.
        std::size_t j = i + 1;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
        // Needs at least one digit and a closing brace before the end, so "{}", "{x}" and "{0" are
        // passed over. For "{12}" i is 0 and j is 3, which makes the length 4.
        if (j > i + 1 && j < text.size() && text[j] == '}') found.insert(text.substr(i, j - i + 1));
    }
    return found;
}

std::set<std::string> Set(std::initializer_list<const char*> items) { return {items.begin(), items.end()}; }

// Throws instead of returning null, so a missing key ends the test as a failure that names the
// number rather than in a null dereference.
const StringTemplate& Row(int key) {
    const StringTemplate* row = StringTemplate::Tem(key);
    if (!row) throw std::runtime_error("no text " + std::to_string(key));
    return *row;
}

}  // namespace

TEST(StringTemplate, HoldsExactlyTheKeyRunsInAscendingOrder) {
    // Both ends of a run belong to it, and the runs add up to 112 + 3 + 41 + 15 + 12 + 21 + 11 +
    // 11 = 226 keys. A new text needs its run extended here and the count below raised.
    const std::pair<int, int> runs[] = {{1001, 1112}, {1300, 1302}, {2001, 2041}, {3001, 3015},
                                        {5001, 5012}, {6001, 6021}, {6101, 6111}, {8001, 8011}};
    std::vector<std::string> expected;
    for (auto [first, last] : runs)
        for (int k = first; k <= last; ++k) expected.push_back(std::to_string(k));

    std::vector<std::string> actual;
    for (const StringTemplate* row : StringTemplate::Lis()) actual.push_back(row->key);
    EXPECT_EQ(actual.size(), 226u);
    EXPECT_EQ(actual, expected);
}

TEST(StringTemplate, EveryTextHasBothLanguagesWithTheSamePlaceholders) {
    for (const StringTemplate* row : StringTemplate::Lis()) {
        SCOPED_TRACE(row->key);
        EXPECT_FALSE(row->chinese.empty());
        EXPECT_FALSE(row->english.empty());
        EXPECT_EQ(Placeholders(row->chinese), Placeholders(row->english));
        // A Chinese text written in ASCII only is an English text in the wrong column.
        const bool hasNonAscii = std::any_of(row->chinese.begin(), row->chinese.end(),
                                             [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        // The English text of 1036 is just {0}, with no word to translate, so its Chinese text may
        // be plain ASCII as well.
        if (row->key != "1036") {
            EXPECT_TRUE(hasNonAscii) << row->chinese;
        }
    }
}

TEST(StringTemplate, QuotedEnglishTextsAreExact) {
    // Whole texts are compared, including the space at the end of 1107 and the × in 1096. Ids 1001
    // and 1051 both read "Upgrade", so a text does not identify its id.
    const std::pair<int, const char*> quoted[] = {
        {1001, "Upgrade"}, {1006, "Reception Area"}, {1008, "Cleaning Area"}, {1010, "Grooming Area"},
        {1012, "Play Area"}, {1014, "Spa Area"}, {1020, "Flyer"}, {1021, "TV"}, {1022, "Computer"},
        {1023, "Phone"}, {1036, "{0}"}, {1038, "{0}/Minute"}, {1045, "Price: {0}"}, {1046, "Capacity: {0}"},
        {1047, "Speed: {0}"}, {1051, "Upgrade"}, {1063, "Angel Investment"}, {1064, "Pet Bell"},
        {1065, "Food Temptation"}, {1066, "Promotion Horn"},
        {1068, "I have faith in your shop. Hope you can accept my investment!"},
        {1069, "Use Pet Bell to speed up!"}, {1070, "Use Food Temptation to get customers spending more money!"},
        {1071, "Use Promotion Horn to attract more customers!"}, {1078, "At most {0}Hours {1}Minutes"},
        {1082, "Hire"}, {1085, "{0}Hours {1}Minutes Offline Revenue"}, {1091, "Pieces+{0}"}, {1094, "Profit"},
        {1095, "Customer"}, {1096, "Speed×2"}, {1097, "Coins×2"}, {1098, "Raise the price of {0}"},
        {1099, "Expand capacity to serve more customers"}, {1100, "Upgrade to Lv.{0}/{1} to expand space"},
        {1102, "Max Level"}, {1106, "Ad is not ready! Please wait a moment!"},
        {1107, "Network connection failed. Please find a place where the network works fine! "},
        {1109, "{0} people/Minute"}, {1110, "General area"}, {1111, "Rare pets"}, {1112, "Store area"},
        {1302, "Find and tap the thief to drive him away!"},
        {2001, "【Reception Area】 Level"}, {2005, "【Spa Area】 Level"}, {2006, "【Reception Area】 Expansion"},
        {2010, "【Spa Area】 Expansion"}, {2011, "【Reception Area】 Efficiency Promotion"},
        {2013, "【Grooming Area】 Efficiency Promotion"}, {2015, "【Spa Area】 Efficiency Promotion"},
        {2016, "Gorgeous Secretary"}, {2017, "Influencer Marketing"},
        {3001, "【{0}】reaches Lv.{1}"}, {3002, "【{0}】capacity reaches {1}"}, {3003, "【{0}】efficiency reaches {1}"},
        {3004, "Hire the gorgeous secretary"}, {3005, "The secretary reaches Lv.{0}"}, {3006, "Watch videos {0} times"},
        {3007, "Build cleaning area"}, {3008, "Own {0} skins"}, {3009, "Collect {0} cards"},
        {3010, "Shop revenue reaches {0}"}, {3011, "Complete random events {0} times"},
        {3012, "Complete mini games {0} times"}, {3013, "Build grooming area"}, {3014, "Build play area"},
        {3015, "Build spa area"}, {5001, "Corgi"}, {5002, "Poodles"}, {6001, "Doormat"}, {6020, "Toy Rabbit"},
        {6021, "Toy Bear"}, {6101, "Revenue increases by {0}%"}, {6102, "Efficiency increases by {0}%"},
        {6103, "{0} upgrade consumption reduces by {1}%"}, {6104, "{0} efficiency improves {1}%"},
        {6105, "{0} coins improves {1}%"}, {6106, "[Angel Investment] increase by {0}%"},
        {6107, "[Promotion Horn] for {0} people"}, {6108, "[Food Temptation] for {0} seconds"},
        {6109, "[Pet Bell] for {0} seconds"}, {6110, "Coins of the shopping area increases by {0}%"},
        {6111, "Shopping area earns money {0}% faster"},
        {8001, "Hey, boss! You're finally here! Let's get started!"},
        {8002, "Our shop offers the best service for the pets!"},
        {8003, "Help customers do the pet registration when they come!"},
        {8004, "Then we can send the pets to the cleaning area!"},
        {8005, "If we wanna earn more money, we need to improve the performance of our facilities."},
        {8006, "We should build more facilities if we want a better future."},
        {8007, "Promotional activities are necessary for a new shop to attract more customers."},
        {8008, "All set! The promotional activities will bring us lots of customers. But remember that those are "
               "limited-time promotions, we need to keep them updated."},
        {8009, "Many customers are coming here. We should build one more cleaning area."},
        {8010, "The shopping area in our shop will get extra income!"},
        {8011, "Our shop has great potential and many investors are coming here. Check it out!"},
    };
    for (const auto& [key, english] : quoted) EXPECT_EQ(Row(key).english, english) << key;
}

TEST(StringTemplate, TextsFilledByCallersCarryTheirPlaceholders) {
    // Callers whose arguments are not visible in a quoted English text.
    EXPECT_EQ(Placeholders(Row(1077).english), Set({"{0}", "{1}", "{2}"}));  // hours, minutes, seconds away
    // These texts take no arguments; a value passed for one of them would have no place to appear.
    for (int key : {1007, 1009, 1011, 1013, 1015}) EXPECT_TRUE(Placeholders(Row(key).english).empty()) << key;
}

TEST(StringTemplate, EveryTextIdNamedByAnotherTableExists) {
    // Each id travels with the table and row that names it, so a failure points to the row to
    // correct.
    std::vector<std::pair<std::string, int>> ids;
    for (const MissionTemplate* r : MissionTemplate::Lis()) {
        ids.push_back({"mission " + r->key, r->mission_name});
        ids.push_back({"mission " + r->key, r->mission_des});
    }
    // In this table and in the guides, 0 means that the row names no text. The other tables get no
    // such exception: key 0 does not exist, so a 0 there fails.
    for (const FluidTemplate* r : FluidTemplate::Lis())
        if (r->name != 0) ids.push_back({"fluid " + r->key, r->name});
    for (const GuideTemplate* r : GuideTemplate::Lis())
        if (r->desStringId != 0) ids.push_back({"guide " + r->key, r->desStringId});
    for (const PreachTemplate* r : PreachTemplate::Lis()) ids.push_back({"preach " + r->key, r->name});
    for (const RandomEventTemplate* r : RandomEventTemplate::Lis()) ids.push_back({"event " + r->key, r->Tips});
    ASSERT_GT(ids.size(), 40u);  // the other tables are filled
    for (const auto& [who, id] : ids) EXPECT_NE(StringTemplate::Tem(id), nullptr) << who << " names " << id;
}

TEST(StringTemplate, TaskGoalLinesTakeTheArgumentsTheTaskPanelPasses) {
    ASSERT_EQ(TaskTemplate::Lis().size(), 199u);
    for (const TaskTemplate* task : TaskTemplate::Lis()) {
        SCOPED_TRACE(task->key);
        ASSERT_NE(StringTemplate::Tem(task->task_name), nullptr);
        const StringTemplate* guide = StringTemplate::Tem(task->task_guide);
        ASSERT_NE(guide, nullptr);
        const std::string& c = task->execute_condition;
        std::set<std::string> expected;
        // These three conditions take two arguments whatever isFormat says; for others the flag
        // decides between one and none. A text like 3001, "【{0}】reaches Lv.{1}", fits only the
        // first group, and 3004, without placeholders, only a task with neither.
        if (c == "jiage" || c == "rongliang" || c == "xiaolv") expected = Set({"{0}", "{1}"});  // room, target
        else if (task->isFormat) expected = Set({"{0}"});
        // Checking the English text is enough, because another test holds the Chinese one to the
        // same placeholders.
        EXPECT_EQ(Placeholders(guide->english), expected);
    }
}

TEST(StringsTemplate, ReminderRowsHoldTheirTextsInChineseAndEnglishOnly) {
    const std::string v1 = "A brand new day with brand new challenges!😄 What are you waiting for?😄";
    const std::string v2 = "Hey mate!😄 Come have some fun now!😄";
    const std::string v3 = "What a busy day!😄 Come on play and relax now!😄";
    const auto rows = StringsTemplate::Lis();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->key, "nextday");
    EXPECT_EQ(rows[1]->key, "thirdday");
    EXPECT_EQ(rows[2]->key, "fourthday");
    EXPECT_EQ(rows[0]->text_en, v1 + "|||" + v2 + "|||" + v3);
    EXPECT_EQ(rows[1]->text_en, v2);
    EXPECT_EQ(rows[2]->text_en, v3);

    // Three Chinese variants for the next day, matching the second and third rows.
    const std::string& zh = rows[0]->text_zh;
    // This result needs no check of its own: without any separator it is npos, adding 3 wraps to
    // 2, the second search finds nothing either, and the assertion on second catches it.
    const auto first = zh.find("|||");
    const auto second = zh.find("|||", first + 3);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(zh.find("|||", second + 3), std::string::npos);
    // The separator is 3 bytes long. In "A|||B|||C" first is 1 and second is 5, so the middle part
    // starts at 4 with length 1, and the last one starts at 8.
    EXPECT_EQ(zh.substr(first + 3, second - first - 3), rows[1]->text_zh);
    EXPECT_EQ(zh.substr(second + 3), rows[2]->text_zh);

    for (const StringsTemplate* r : rows) {
        // These nine columns stay empty, so a language read from its own column would show
        // nothing; the reminder tests accordingly expect the English text for Japanese and French.
        for (const std::string* other : {&r->text_jp, &r->text_kr, &r->text_fr, &r->text_de, &r->text_ru,
                                         &r->text_es, &r->text_pt, &r->text_ar, &r->text_cht}) {
            EXPECT_TRUE(other->empty()) << r->key;
        }
    }
}
