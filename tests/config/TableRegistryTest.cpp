/*
 * Checks the table registry and its CSV and JSON dumps against known table contents. Tables are
 * found by name or walked through All(), and their rows come back as typed cells that must agree
 * with the column list. Some dumps are compared with literal text. The last test joins the parts:
 * it dumps each registered table, parses the text with CsvReader and nlohmann::json, and compares
 * the result cell by cell. The expected counts and literals mirror the table data, so a change to
 * the data needs the same change here.
 */
#include "config/CsvReader.h"
#include "config/TableDump.h"
#include "config/TableRegistry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>

namespace {

// Keeps the column order, so one vector comparison checks names, order and count together. The
// round-trip test also holds it against the CSV header record.
std::vector<std::string> ColumnNames(const TableInfo& t) {
    std::vector<std::string> names;
    for (const auto& c : t.columns) names.push_back(c.name);
    return names;
}

}  // namespace

TEST(TableRegistry, EveryTableWithItsRowCount) {
    const std::map<std::string, std::size_t> counts = {
        {"GlobalTemplate", 25},        {"MainPriceTemplate", 100},    {"MainSpeedTemplate", 30},
        {"MainCarrierTemplate", 9},    {"CarrierTemplate", 5},        {"CarrierLevelTemplate", 20},
        {"CarrierPriceUpTemplate", 20}, {"MissionTemplate", 5},       {"FluidTemplate", 34},
        {"TaskTemplate", 199},         {"GuideTemplate", 24},         {"RandomEventTemplate", 1},
        {"GiftTemplate", 21},          {"PreachTemplate", 4},         {"SecretaryLevelTemplate", 31},
        {"SoundTemplate", 8},          {"ResVersionTemplate", 2},     {"StringTemplate", 226},
        {"StringsTemplate", 3}};
    for (const auto& [name, count] : counts) {
        const TableInfo* t = TableRegistry::Find(name);
        // Fatal, because the lines below dereference t.
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->rowCount(), count) << name;
        const auto rows = t->rows();
        ASSERT_EQ(rows.size(), count) << name;
        EXPECT_EQ(t->columns.front().name, "key") << name;
        for (const auto& row : rows) {
            // The sizes must agree before the inner loop, which uses the cell's index to reach
            // into columns.
            ASSERT_EQ(row.size(), t->columns.size()) << name;
            // A cell is a variant whose alternatives stand in the same order as the ColumnType
            // enumerators, so its active index can be compared with the type. Reordering only one
            // of the two breaks this.
            for (std::size_t i = 0; i < row.size(); ++i)
                EXPECT_EQ(row[i].index(), static_cast<std::size_t>(t->columns[i].type)) << name << " " << i;
        }
    }
    // An unknown name gives null, and the lookup minds upper and lower case: "globaltemplate" does
    // not find GlobalTemplate.
    EXPECT_EQ(TableRegistry::Find("NoSuchTemplate"), nullptr);
    EXPECT_EQ(TableRegistry::Find("globaltemplate"), nullptr);
}

TEST(TableRegistry, ColumnsInDeclaredOrderWithTheirTypes) {
    const TableInfo* task = TableRegistry::Find("TaskTemplate");
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(ColumnNames(*task),
              (std::vector<std::string>{"key", "task_name", "task_guide", "parent_task", "isFormat",
                                        "execute_condition", "execute_value", "execute_id", "reward", "value"}));
    // Counting from zero, column 4 is isFormat and column 9 is value.
    EXPECT_EQ(task->columns[4].type, ColumnType::Bool);
    EXPECT_EQ(task->columns[9].type, ColumnType::Text);
    const TableInfo* global = TableRegistry::Find("GlobalTemplate");
    EXPECT_EQ(ColumnNames(*global), (std::vector<std::string>{"key", "goobal_num"}));
    EXPECT_EQ(global->columns[1].type, ColumnType::Float);
    const TableInfo* level = TableRegistry::Find("CarrierLevelTemplate");
    EXPECT_EQ(level->columns[6].name, "room05_icon");
    EXPECT_EQ(level->columns[7].name, "room01_modle");
    EXPECT_EQ(level->columns[7].type, ColumnType::Int);
    // Compares characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(ColumnTypeName(ColumnType::Float), "float");
}

TEST(TableDump, CsvQuotesOnlyWhereNeeded) {
    struct Case {
        const char* text;
        const char* field;
    };
    // A comma, a quote, a line feed or a carriage return brings on quoting, and an inner quote is
    // doubled. Spaces, brackets, slashes and empty text stay bare.
    for (const Case c : {Case{"plain", "plain"}, Case{"", ""}, Case{"8,15", "\"8,15\""},
                         Case{"say \"hi\"", "\"say \"\"hi\"\"\""}, Case{"a\nb", "\"a\nb\""}, Case{"a\rb", "\"a\rb\""},
                         Case{"Div (1)/x", "Div (1)/x"}})
        EXPECT_EQ(TableDump::CsvField(c.text), c.field) << c.text;
    EXPECT_EQ(TableDump::CellText(TableCell(std::int32_t{-3})), "-3");
    EXPECT_EQ(TableDump::CellText(TableCell(true)), "true");
    // Exactly as held, not rounded to 7 digits: a dump read back is the same table.
    EXPECT_EQ(TableDump::CellText(TableCell(1.202773e10f)), "12027729920");
    // Eight digits are needed here: seven would give 18475780, which is another float.
    EXPECT_EQ(TableDump::CellText(TableCell(18475776.0f)), "18475776");
    // The float nearest 0.3 is about 0.300000012. The text wanted is the shortest one that reads
    // back to the same float, not the digits of that value.
    EXPECT_EQ(TableDump::CellText(TableCell(0.3f)), "0.3");
    EXPECT_EQ(TableDump::CellText(TableCell(0.1f)), "0.1");
}

TEST(TableDump, CsvOfATable) {
    const std::string csv = TableDump::Csv(*TableRegistry::Find("RandomEventTemplate"));
    // Each line ends with a line feed, the last one too, and only the two cells that hold commas
    // are quoted.
    EXPECT_EQ(csv,
              "key,Type,Tips,RewardType,Reward,Time_Limt,Para,CD,Camera\n"
              "1,3,1302,3,\"8,15\",30,5,500,\"-5.023267,-0.2192268,0\"\n");
    const std::string prices = TableDump::Csv(*TableRegistry::Find("MainPriceTemplate"));
    // The line feeds at both ends make this match a whole row and not a piece of a longer one.
    EXPECT_NE(prices.find("\n1100,100,81.1,35.5,71,710.1,1774.5,12.93,28.25,52.16,224.64,1243.35\n"),
              std::string::npos);
}

TEST(TableDump, JsonArrayOfTypedObjects) {
    const auto doc = nlohmann::json::parse(TableDump::Json(*TableRegistry::Find("GuideTemplate")));
    ASSERT_TRUE(doc.is_array());
    ASSERT_EQ(doc.size(), 24u);
    // The types survive in JSON: key is text and stays quoted, while triggerType is a number and
    // toHome a boolean.
    EXPECT_EQ(doc[0]["key"], "1");
    EXPECT_EQ(doc[0]["triggerType"], 1);
    EXPECT_EQ(doc[0]["toHome"], false);
    EXPECT_EQ(doc[0]["panelUrl"], "");
    EXPECT_EQ(doc[20]["camereMove"], "-7.840736, 4.98168, 0");
    const std::string sounds = TableDump::Json(*TableRegistry::Find("SoundTemplate"));
    // Searches the raw text, since a parsed nlohmann::json object sorts its keys and would hide
    // the column order.
    EXPECT_NE(sounds.find("\"MutexGapTime\": 0, \"Name\": \"bg\", \"Delay\": 0, \"IsLoop\": true, \"Volume\": 1"),
              std::string::npos);
    const auto preach = nlohmann::json::parse(TableDump::Json(*TableRegistry::Find("PreachTemplate")));
    // A float widened to double before writing would show here as about 0.11999999731779 instead
    // of 0.12.
    EXPECT_EQ(preach[0]["custom_rate"].dump(), "0.12");
}

TEST(TableDump, EveryTableRoundTripsThroughCsvAndJson) {
    for (const TableInfo& t : TableRegistry::All()) {
        const auto rows = t.rows();
        const auto records = CsvReader::Parse(TableDump::Csv(t), t.name);
        // One record more than the rows, for the header.
        ASSERT_EQ(records.size(), rows.size() + 1) << t.name;
        EXPECT_EQ(records[0].fields, ColumnNames(t)) << t.name;
        const auto doc = nlohmann::json::parse(TableDump::Json(t));
        ASSERT_EQ(doc.size(), rows.size()) << t.name;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            ASSERT_EQ(records[r + 1].fields.size(), t.columns.size()) << t.name << " row " << r;
            for (std::size_t c = 0; c < t.columns.size(); ++c) {
                // CSV carries no types, so cells are compared in their text form.
                EXPECT_EQ(records[r + 1].fields[c], TableDump::CellText(rows[r][c])) << t.name << " row " << r;
                const auto& value = doc[r][t.columns[c].name];
                switch (t.columns[c].type) {
                    case ColumnType::Text: EXPECT_EQ(value, std::get<std::string>(rows[r][c])); break;
                    case ColumnType::Int: EXPECT_EQ(value, std::get<std::int32_t>(rows[r][c])); break;
                    case ColumnType::Bool: EXPECT_EQ(value, std::get<bool>(rows[r][c])); break;
                    // Only the kind is checked: JSON numbers are read as doubles, and the double
                    // 0.3 does not equal the float 0.3. The digits are covered by the CSV
                    // comparison above.
                    case ColumnType::Float: EXPECT_TRUE(value.is_number()) << t.name; break;
                }
            }
        }
    }
}
