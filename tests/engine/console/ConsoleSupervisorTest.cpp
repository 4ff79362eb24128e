/*
 * Drives ConsoleSupervisor against a small shell script that plays the part of the game process.
 * Commands go in through Handle or Run, and the script's count shows how many commands the current
 * life has received, which tells a fresh process from one still running.
 */
#include "engine/console/ConsoleSupervisor.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace {

ConsoleSupervisor MakeSupervisor() {
    // The macro must expand to a string literal, since it is joined to the path at compile time.
    // The second argument is the starting clock, so a restart by 36000 gives 37000.
    return ConsoleSupervisor({PAWLOR_SOURCE_DIR "/tests/engine/console/fake_life.sh"}, 1000.0);
}

nlohmann::json Answer(ConsoleSupervisor& s, const std::string& line) { return nlohmann::json::parse(s.Handle(line)); }

}  // namespace

TEST(ConsoleSupervisor, RestartStartsAFreshLifeWithTheClockMovedOn) {
    ConsoleSupervisor s = MakeSupervisor();
    EXPECT_EQ(Answer(s, "hello")["count"], 1);
    EXPECT_EQ(Answer(s, "again")["count"], 2);
    EXPECT_EQ(s.Handle("# a comment"), "");

    auto restarted = Answer(s, "restart 36000");
    EXPECT_EQ(restarted["ok"], true);
    EXPECT_DOUBLE_EQ(restarted["now"].get<double>(), 37000.0);
    auto first = Answer(s, "hello");
    EXPECT_EQ(first["count"], 2);  // the new life's first command after its clock query
    EXPECT_DOUBLE_EQ(first["now"].get<double>(), 37000.0);

    for (const char* bad : {"restart -5", "restart x", "restart 1 2"}) {
        auto a = Answer(s, bad);
        EXPECT_EQ(a["ok"], false) << bad;
    }
    EXPECT_EQ(Answer(s, "quit")["ok"], true);
    EXPECT_TRUE(s.Stopped());
}

TEST(ConsoleSupervisor, ACrashedLifeIsReportedAndTheNextCommandStartsAnother) {
    ConsoleSupervisor s = MakeSupervisor();
    auto crashed = Answer(s, "crash");
    EXPECT_EQ(crashed["ok"], false);
    EXPECT_EQ(crashed["error"], "the game stopped (exit 3)");
    // A count of 1 shows a new process that, unlike after a restart, was sent no clock query
    // first.
    EXPECT_EQ(Answer(s, "hello")["count"], 1);
}

TEST(ConsoleSupervisor, RunRelaysAnswersInOrder) {
    ConsoleSupervisor s = MakeSupervisor();
    std::istringstream in("a\n\nb\nquit\nnever\n");
    std::ostringstream out;
    s.Run(in, out);
    std::istringstream lines(out.str());
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) ++n;
    // The blank line gets no answer and nothing after quit is handled, which leaves a, b and quit.
    EXPECT_EQ(n, 3);
}
