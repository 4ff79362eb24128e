/*
 * Checks that a written economy table survives reading and writing again, and that a damaged one
 * is refused with a message naming the place.
 */
#include "shell/EconomyCsv.h"

#include "EconomyTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

TEST(EconomyCsv, ReadsBackWhatItWritesAndPlacesEveryDefect) {
    std::ostringstream out;
    EconomyCsv::Write(out, {At(0, "700", 0.375, 0, 2), At(60, "12.5", 17.4277, 5, 2)});
    std::ostringstream again;
    // The second text must equal the first, so even a number shortened in writing has to settle
    // after one pass.
    EconomyCsv::Write(again, EconomyCsv::Read(out.str(), "k.csv"));
    EXPECT_EQ(again.str(), out.str());

    const std::string header = EconomyCsv::Header() + "\n";
    const std::string good = "0,0.000,700,0.375,1,1,1,1,1,1,0,0,0,0,0,0,0,0,0,2,0,700\n";
    struct Case {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"minute,seconds\n", "k.csv:1:15: expected column coins"},
        {header + "0,0.000,lots,0.375,1,1,1,1,1,1,0,0,0,0,0,0,0,0,0,2,0,700\n", "k.csv:2:9: column coins: expected a decimal amount"},
        {header + good + "1,60.000,700,0.375,1,1,1,1,1,1,0,0,0,0,0,0,0,0,0,9,0,700\n", "k.csv:3:50: column rooms_built: expected 0 to 5 rooms"},
        {header + good + "5,60.000,700,0.375,1,1,1,1,1,1,0,0,0,0,0,0,0,0,0,2,0,700\n", "k.csv:3:1: column minute"},
        {header + good + "1,60.000,700\n", "k.csv:3:1: expected 22 fields, found 3"},
        {header, "k.csv:2:1: expected at least the row of minute 0"},
    };
    for (const Case& c : cases) {
        const std::string error = Thrown([&] { EconomyCsv::Read(c.text, "k.csv"); });
        // A part of the message is enough, so its further wording may change.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}
