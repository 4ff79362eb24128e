/*
 * Checks how embedded tables are loaded and how a failure is handled. Load throws for an unknown
 * name, while Fill catches the error, logs it under the table's name and leaves the rows empty.
 */
#include "config/ConfigData.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct Row {
    std::string key;
};

}  // namespace

TEST(ConfigData, EmbeddedFilesAreFound) {
    const CsvTable global = ConfigData::Load("global.csv");
    EXPECT_EQ(global.Header(), (std::vector<std::string>{"key", "goobal_num"}));
    EXPECT_EQ(global.RowCount(), 25u);
    EXPECT_THROW((void)ConfigData::Load("nope.csv"), CsvReader::Error);
}

TEST(ConfigData, ADefectiveTableIsLoggedAndLeftEmpty) {
    LogCapture log;
    std::vector<Row> rows;
    ConfigData::Fill(rows, "SampleTemplate", "nope.csv", [](const CsvTable&, std::size_t) { return Row{}; });
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(log.Contains("SampleTemplate: no embedded table file nope.csv"));

    // A failure half-way drops the rows made before it: no partial table.
    ConfigData::Fill(rows, "SampleTemplate", "global.csv", [](const CsvTable& t, std::size_t i) {
        if (i == 3) (void)t.Int(i, "key");  // "investor_time_max" is no integer
        return Row{t.Text(i, "key")};
    });
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(log.Contains("SampleTemplate: global.csv:5: column key: \"investor_time_max\" is not a 32-bit integer"));
}
