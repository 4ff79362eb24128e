/*
 * Holds the float texts to tables of expected strings. Fixed and Short round to seven significant
 * digits, one in plain digits and the other with an exponent for very large or small values, while
 * Exact gives a text that Parse turns back into the same float. One table drives both rounded
 * forms and a second drives the round trip; ties and the C locale have tests of their own.
 */
#include "numbers/FloatText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace {

struct FloatCase {
    float value;
    const char* fixed;
    const char* shortText;
};

constexpr float kInf = std::numeric_limits<float>::infinity();

// Short keeps plain digits for 0.0001 and for 9999999 but turns to an exponent at 1e7 and at
// 2.5e-5. Both forms drop the sign of zero, give 0 for NaN and hold infinity at the largest
// float's text.
const FloatCase kCases[] = {
    {1.5f, "1.5", "1.5"},
    {2.5e12f, "2500000000000", "2.5E+12"},
    {1234567.8f, "1234568", "1234568"},
    {0.1f, "0.1", "0.1"},
    {0.0f, "0", "0"},
    {-0.0f, "0", "0"},
    {1.5e7f, "15000000", "1.5E+07"},
    {1e7f, "10000000", "1E+07"},
    {9999999.0f, "9999999", "9999999"},
    {123.4567f, "123.4567", "123.4567"},
    {0.001f, "0.001", "0.001"},
    {0.0001f, "0.0001", "0.0001"},
    {2.5e-5f, "0.000025", "2.5E-05"},
    {-1.25f, "-1.25", "-1.25"},
    {-2.5e-5f, "-0.000025", "-2.5E-05"},
    {100.0f, "100", "100"},
    {3.4028235e38f, "340282300000000000000000000000000000000", "3.402823E+38"},
    {1e-40f, "0.00000000000000000000000000000000000000009999946", "9.999946E-41"},  // subnormal: fewer bits
    {0.3f, "0.3", "0.3"},
    {16777216.0f, "16777220", "1.677722E+07"},
    {99999997952.0f, "100000000000", "1E+11"},  // rounds up into the next power of ten
    {1.0000005f, "1", "1"},               // exactly 1.00000047...: below the half
    {std::numeric_limits<float>::quiet_NaN(), "0", "0"},
    {kInf, "340282300000000000000000000000000000000", "3.402823E+38"},
    {-kInf, "-340282300000000000000000000000000000000", "-3.402823E+38"},
};

TEST(FloatTextTest, SevenSignificantDigitsInBothForms) {
    for (const FloatCase& c : kCases) {
        EXPECT_EQ(FloatText::Fixed(c.value), c.fixed) << c.value;
        EXPECT_EQ(FloatText::Short(c.value), c.shortText) << c.value;
    }
}

TEST(FloatTextTest, ExactTextReadsBackAsTheSameFloat) {
    struct Case {
        float value;
        const char* text;
    };
    for (const Case c : {Case{18475776.0f, "18475776"}, Case{16777216.0f, "16777216"}, Case{0.1f, "0.1"},
                         Case{1.202773e10f, "12027729920"}, Case{-1.25f, "-1.25"}, Case{0.0f, "0"}, Case{-0.0f, "-0"},
                         Case{3.4028235e38f, "340282346638528859811704183484516925440"},
                         Case{1e-45f, "0.000000000000000000000000000000000000000000001"}}) {
        EXPECT_EQ(FloatText::Exact(c.value), c.text) << c.value;
        const auto back = FloatText::Parse(c.text);
        ASSERT_TRUE(back.has_value()) << c.text;
        // Negative zero equals zero under ==, so only the sign bit shows that "-0" kept its sign.
        EXPECT_EQ(std::signbit(*back), std::signbit(c.value)) << c.text;
        EXPECT_EQ(*back, c.value) << c.text;
    }
    EXPECT_EQ(FloatText::Exact(kInf), "inf");
}

// Rounding ties to even would give 1234566 for 1234566.5 and 12345.62 for 12345.625, so these
// values tell the two rules apart.
TEST(FloatTextTest, HalvesRoundAwayFromZero) {
    // 0.5 steps are exact in binary, so these are true ties at the 8th digit.
    EXPECT_EQ(FloatText::Fixed(1234566.5f), "1234567");
    EXPECT_EQ(FloatText::Fixed(1234567.5f), "1234568");
    EXPECT_EQ(FloatText::Fixed(-1234566.5f), "-1234567");
    EXPECT_EQ(FloatText::Short(12345.625f), "12345.63");
}

TEST(FloatTextTest, IgnoresTheCLocale) {
    // Copied into a string because a later setlocale call may overwrite the text the pointer leads
    // to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    // EXPECT, not ASSERT: a failure must still reach the restore below, since the locale belongs
    // to the whole process.
    EXPECT_EQ(FloatText::Fixed(1.5f), "1.5");
    EXPECT_EQ(FloatText::Short(2.5e-5f), "2.5E-05");
    std::setlocale(LC_ALL, previous.c_str());
}

}  // namespace
