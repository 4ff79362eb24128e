/*
 * Checks three text helpers: expanding scientific notation into plain digits, splitting at commas,
 * and writing seconds as a clock. Inputs that cannot be expanded must come back unchanged and
 * leave a log entry, while the variant with an optional result returns nothing for them.
 */
#include "numbers/GameCommon.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// The conversion moves the point through the digits instead of calculating: "1.5E+07" is the
// digits 15 with the point seven places on, giving 15 and six zeros. Surplus leading zeros, a plus
// sign and the minus of a zero are dropped.
TEST(GameCommonTest, ScientificNotationBecomesPlainDigits) {
    const std::pair<std::string, std::string> cases[] = {
        {"1.5E+07", "15000000"},
        {"1.234568E+12", "1234568000000"},
        {"2.5E-05", "0.000025"},
        {"1E+00", "1"},
        {"-3.5E+01", "-35"},
        {"-1.25E-01", "-0.125"},
        {"1.50E+01", "15.0"},  // digits of the mantissa are kept, only the point moves
        {"0.05E+02", "5"},
        {"12.5E-1", "1.25"},
        {"+7E3", "7000"},
        {"-0E+05", "0"},
        {"1.5E+40", "15000000000000000000000000000000000000000"},
        {"3E-30", "0.000000000000000000000000000003"},
        {"123", "123"},      // no "E": unchanged
        {"1.5e+07", "1.5e+07"},  // only the upper-case letter marks an exponent
        {"", ""},
    };
    for (const auto& [text, plain] : cases) EXPECT_EQ(GameCommon::ScientificNotationChangeToD(text), plain) << text;

    // Any exponent the digit string can carry is exact.
    EXPECT_EQ(GameCommon::ScientificNotationChangeToD("9.87654321E+300"), "987654321" + std::string(292, '0'));
}

// Each text gets its own capture, so an entry logged for an earlier text cannot satisfy the check.
// The exponent limit is 1000000: one more is refused, and the last line accepts the limit itself.
TEST(GameCommonTest, UnconvertibleExponentTextIsLoggedAndKept) {
    for (const std::string text : {"E5", "1.5E", "1.5E+", "1.5E+x", "abcE1", "1E5E5", "1,5E+03", "1E+1000001"}) {
        LogCapture log;
        EXPECT_FALSE(GameCommon::TryScientificNotationChangeToD(text).has_value()) << text;
        EXPECT_EQ(GameCommon::ScientificNotationChangeToD(text), text);
        EXPECT_TRUE(log.Contains("ScientificNotationChangeToD")) << text;
    }
    EXPECT_TRUE(GameCommon::TryScientificNotationChangeToD("1E+1000000").has_value());
}

// The number of pieces is the number of commas plus one, so empty text gives one empty piece.
// Blanks are not trimmed.
TEST(GameCommonTest, StringToListCommaKeepsEveryPiece) {
    EXPECT_EQ(GameCommon::StringToList_comma("1,1,2,2,3,3,5,5,7,7").size(), 10u);
    EXPECT_EQ(GameCommon::StringToList_comma("8,15"), (std::vector<std::string>{"8", "15"}));
    EXPECT_EQ(GameCommon::StringToList_comma(",5"), (std::vector<std::string>{"", "5"}));
    EXPECT_EQ(GameCommon::StringToList_comma("5,"), (std::vector<std::string>{"5", ""}));
    EXPECT_EQ(GameCommon::StringToList_comma(""), std::vector<std::string>{""});
    EXPECT_EQ(GameCommon::StringToList_comma(" a , b"), (std::vector<std::string>{" a ", " b"}));
}

// Fractions of a second are cut, and hours have at least two digits and do not wrap at a day.
// Negative input and NaN read as zero. Infinity is capped at 2^64 - 1 seconds: 5124095576030431 *
// 3600 + 15 = 18446744073709551615.
TEST(GameCommonTest, ClockTextCutsToWholeSeconds) {
    const std::pair<float, std::string> cases[] = {
        {3725.5f, "01:02:05"},
        {59.0f, "00:00:59"},
        {59.99f, "00:00:59"},
        {36000.0f, "10:00:00"},
        {14400.0f, "04:00:00"},
        {0.0f, "00:00:00"},
        {359999.0f, "99:59:59"},
        {360000.0f, "100:00:00"},
        {-5.0f, "00:00:00"},
        {std::numeric_limits<float>::quiet_NaN(), "00:00:00"},
        {std::numeric_limits<float>::infinity(), "5124095576030431:00:15"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(GameCommon::TransTimeSecondIntToString(seconds), text) << seconds;
}

}  // namespace
