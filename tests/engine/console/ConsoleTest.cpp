/*
 * Checks the console's line protocol: a command line goes in and one line of JSON comes out.
 * Registered handlers fill the answer object, and what they throw becomes an answer with ok set to
 * false. The last test covers the strict argument parsers that handlers rely on.
 */
#include "engine/console/Console.h"
#include "engine/console/ConsoleArgs.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

Console MakeConsole() {
    Console c;
    c.Register("echo", [](const std::string& args, nlohmann::ordered_json& a) { a["args"] = args; });
    // Expect and ParseDouble report bad input by throwing ConsoleError, whose message reaches the
    // answer unchanged. Other exceptions, as in boom below, get the command's name in front.
    c.Register("num", [](const std::string& args, nlohmann::ordered_json& a) {
        a["value"] = ConsoleArgs::ParseDouble(ConsoleArgs::Expect(args, 1, "num X")[0]);
    });
    c.Register("boom", [](const std::string&, nlohmann::ordered_json&) { throw std::runtime_error("kaput"); });
    c.Register("quit", [&c](const std::string&, nlohmann::ordered_json&) { c.RequestStop(); });
    return c;
}

}  // namespace

TEST(Console, AnswersEachCommandWithOneJsonLine) {
    Console c = MakeConsole();
    struct Case {
        // A std::string so that a line can hold a NUL byte; that case passes its length of 8
        // explicitly, because a plain literal would end at the NUL.
        std::string line;
        std::string answer;
    } cases[] = {
        {"echo  UIGrowUpPanel/Bottom/Div (1)/Carrier_BtnUp ", R"({"ok":true,"args":"UIGrowUpPanel/Bottom/Div (1)/Carrier_BtnUp"})"},
        {"echo", R"({"ok":true,"args":""})"},
        {"num 2.5", R"({"ok":true,"value":2.5})"},
        {"num 2.5x", R"({"ok":false,"error":"bad number: 2.5x"})"},
        {"num nan", R"({"ok":false,"error":"bad number: nan"})"},
        {"num", R"({"ok":false,"error":"usage: num X"})"},
        {"nope 1", R"({"ok":false,"error":"unknown command: nope"})"},
        {"boom", R"({"ok":false,"error":"boom failed: kaput"})"},
        {std::string("echo a\0b", 8), R"({"ok":false,"error":"line holds a NUL byte"})"},
        {"echo \xff\xfe", "{\"ok\":true,\"args\":\"\xEF\xBF\xBD\xEF\xBF\xBD\"}"},
    };
    for (const auto& tc : cases) {
        auto answer = c.Execute(tc.line);
        ASSERT_TRUE(answer.has_value()) << tc.line;
        // Whole strings are compared, so the order of the keys matters too. Bytes that are not
        // valid UTF-8 are each replaced by U+FFFD, since JSON text could not carry them.
        EXPECT_EQ(*answer, tc.answer) << tc.line;
    }
    EXPECT_FALSE(c.Execute("").has_value());
    EXPECT_FALSE(c.Execute("   # a comment").has_value());
    // One character over the limit is the shortest line that must be refused.
    EXPECT_NE(c.Execute(std::string(Console::kMaxLineLength + 1, 'a'))->find("line too long"), std::string::npos);
}

TEST(Console, RunStopsAtQuitAndFlushesEveryAnswer) {
    Console c = MakeConsole();
    std::istringstream in("echo 1\n\n# note\nquit\necho 2\n");
    std::ostringstream out;
    c.Run(in, out);
    EXPECT_EQ(out.str(), "{\"ok\":true,\"args\":\"1\"}\n{\"ok\":true}\n");
}

TEST(ConsoleArgs, StrictNumbersAndSwitches) {
    EXPECT_EQ(ConsoleArgs::ParseInt("+36000"), 36000);
    EXPECT_EQ(ConsoleArgs::ParseInt("-5"), -5);
    EXPECT_DOUBLE_EQ(ConsoleArgs::ParseDouble("-0.25"), -0.25);
    // The whole text must be a plain finite decimal: leading spaces, hex, a decimal comma and an
    // unfinished exponent are errors, not partly read numbers.
    for (const char* bad : {"", "1e", "0x10", " 1", "inf", "1,5"}) {
        EXPECT_THROW(ConsoleArgs::ParseDouble(bad), ConsoleError) << bad;
    }
    EXPECT_THROW(ConsoleArgs::ParseInt("1.5"), ConsoleError);
    EXPECT_TRUE(ConsoleArgs::ParseOnOff("on"));
    EXPECT_FALSE(ConsoleArgs::ParseOnOff("off"));
    EXPECT_THROW(ConsoleArgs::ParseOnOff("maybe"), ConsoleError);
    EXPECT_EQ(ConsoleArgs::Words("  a  b\tc ").size(), 3u);
}
