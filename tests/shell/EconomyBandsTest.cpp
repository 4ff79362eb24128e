/*
 * Checks how several economy runs become one table of low, middle and high values per row, when
 * rooms open across the runs, and that the written table can be read again.
 */
#include "shell/EconomyBands.h"

#include "EconomyTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

TEST(EconomyBands, NearestRankPercentiles) {
    struct Case {
        double p;
        std::size_t count, index;
    };
    // The index is p percent of the count, rounded up, less one: 10% of 64 is 6.4, so the 7th
    // value, index 6; 50% of 10 is 5, index 4. A single value serves for each percentile.
    for (const Case c : {Case{10, 3, 0}, Case{50, 3, 1}, Case{90, 3, 2}, Case{10, 64, 6}, Case{50, 64, 31},
                         Case{90, 64, 57}, Case{10, 1, 0}, Case{90, 1, 0}, Case{50, 10, 4}, Case{90, 10, 8}}) {
        EXPECT_EQ(EconomyBands::Rank(c.p, c.count), c.index) << c.p << " of " << c.count;
    }
}

TEST(EconomyBands, CombinesRunsRowByRowWithExactAmountsAndOpenings) {
    // Amounts too long for a double still sort and come out exactly.
    const std::vector<std::vector<EconomySample>> runs = {
        {At(0, "700", 1, 0, 2), At(60, "90000000000000000001.5", 5, 10, 2), At(120, "3", 9, 30, 3)},
        {At(0, "700", 1, 0, 2), At(60, "90000000000000000001.25", 4, 12, 3), At(120, "2", 7, 25, 3)},
        {At(0, "700", 1, 0, 2), At(60, "8", 6, 11, 2)},  // stopped early
    };
    const auto rows = EconomyBands::Combine(runs, {"a", "b", "c"});
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[1].runs, 3);
    // Sorted as numbers, "8" is the smallest although it comes last as text; with three runs the
    // percentiles take indexes 0, 1 and 2.
    EXPECT_EQ(rows[1].coins.p10, "8");
    EXPECT_EQ(rows[1].coins.p50, "90000000000000000001.25");
    EXPECT_EQ(rows[1].coins.p90, "90000000000000000001.5");
    EXPECT_EQ(rows[1].incomeSec.p50, "5");
    EXPECT_EQ(rows[1].customersServed.p90, "12");
    // Run c has no row for minute 2, so the row is built from the two others instead of being
    // dropped.
    EXPECT_EQ(rows[2].runs, 2);
    EXPECT_EQ(rows[2].coins.p10, "2");

    const auto openings = EconomyBands::Openings(runs);
    ASSERT_EQ(openings.size(), 5U);
    // Index 1 is room 2, which all three runs have at minute 0.
    EXPECT_EQ(openings[1].fromStart, 3);
    EXPECT_EQ(openings[2].reached, 2);  // room 3: minute 1 in b, minute 2 in a, never in c
    // Of the two times, 60 and 120, the 10% rank takes the first and the 90% rank the second.
    EXPECT_EQ(openings[2].p10, 60);
    EXPECT_EQ(openings[2].p90, 120);
    EXPECT_EQ(openings[3].reached, 0);

    // The combined table reads back as written.
    std::ostringstream out;
    EconomyBands::Write(out, rows);
    EXPECT_TRUE(EconomyBands::IsCombined(out.str()));
    std::ostringstream again;
    EconomyBands::Write(again, EconomyBands::Read(out.str(), "all.csv"));
    // Text is compared, so a change of format or precision on the way would show.
    EXPECT_EQ(again.str(), out.str());

    // Runs whose rows fall on other minutes are not taken together.
    const std::vector<std::vector<EconomySample>> mixed = {{At(0, "1", 0, 0, 2), At(60, "1", 0, 0, 2)},
                                                           {At(0, "1", 0, 0, 2), At(130, "1", 0, 0, 2)}};
    // The header is row 1, so the second sample is row 3; its 130 seconds read 0:02:10, against 60
    // in a.csv.
    EXPECT_NE(Thrown([&] { EconomyBands::Combine(mixed, {"a.csv", "b.csv"}); }).find("b.csv: row 3 is at 0:02:10"),
              std::string::npos);
}
