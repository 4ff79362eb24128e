/*
 * Checks how amounts are shortened for display: plain below a thousand, then two decimals with a
 * unit letter, then an exponent once the letters run out. Table cases cover signs, scientific
 * input and text that is no number. Generated amounts probe both ends of each letter's range, and
 * further tests cover the integer variant and the split at the decimal point.
 */
#include "numbers/UnitConversion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Display {
    std::string text;
    std::string shown;
};

// Decimals are cut, not rounded, so 999999 stays at 999.99k instead of becoming a million. With a
// unit there are always two decimals; below a thousand existing decimals are cut to two but not
// padded, so 3.1 stays 3.1. A value cut down to zero loses its minus.
TEST(UnitConversionTest, ConvertStringCutsToTwoDecimalsAndAUnit) {
    const Display cases[] = {
        {"0", "0"},
        {"12", "12"},
        {"999", "999"},
        {"0.5", "0.5"},
        {"0.123", "0.12"},
        {"3.14159", "3.14"},
        {"3.1", "3.1"},
        {".5", "0.5"},
        {"1000", "1.00k"},
        {"1234", "1.23k"},
        {"12345", "12.34k"},
        {"123456", "123.45k"},
        {"999999", "999.99k"},
        {"1234567.89", "1.23m"},
        {"15000000000", "15.00b"},
        {"1.5E+10", "15.00b"},
        {"1000000000000", "1.00t"},
        {"0001234", "1.23k"},
        {"-1234", "-1.23k"},
        {"-123", "-123"},
        {"-0.567", "-0.56"},
        {"-0", "0"},
        {"-0.001", "0.00"},
        {"not a number", "not a number"},
    };
    for (const Display& c : cases) {
        EXPECT_EQ(UnitConversion::ConvertString(c.text), c.shown) << c.text;
        EXPECT_EQ(UnitConversion::StringDisplay(c.text), c.shown) << c.text;
    }
    EXPECT_EQ(UnitConversion::ConvertString(BigDecimal("1234")), "1.23k");
}

TEST(UnitConversionTest, EveryUnitLetterSitsAtItsGroupOfThreeDigits) {
    // The loop relies on this count: the letter at index 26 ends at 84 digits, so 10^84 is the
    // first amount without a letter.
    ASSERT_EQ(UnitConversion::suffix.size(), 27u);
    for (std::size_t i = 0; i < UnitConversion::suffix.size(); ++i) {
        // The smallest and the largest amount of each letter: 10^(3(i+1)) and 10^(3(i+2)) - 1.
        const std::string smallest = "1" + std::string(3 * (i + 1), '0');
        const std::string largest(3 * (i + 2), '9');
        const char letter = UnitConversion::suffix[i];
        EXPECT_EQ(UnitConversion::ConvertString(smallest), std::string("1.00") + letter) << smallest.size();
        EXPECT_EQ(UnitConversion::ConvertString(largest), std::string("999.99") + letter) << largest.size();
    }
    EXPECT_EQ(UnitConversion::ConvertString("1234567"), "1.23m");        // 7 digits
    EXPECT_EQ(UnitConversion::ConvertString("1234567890"), "1.23b");     // 10
    EXPECT_EQ(UnitConversion::ConvertString("1234567890123"), "1.23t");  // 13
    // Letter case matters: 16 digits take "q" and 19 digits take "Q".
    EXPECT_EQ(UnitConversion::ConvertString(std::string(16, '1')), "1.11q");
    EXPECT_EQ(UnitConversion::ConvertString(std::string(19, '1')), "1.11Q");
}

// The exponent is the number of integer digits minus one: 123 followed by 88 nines has 91 digits
// and shows e90. The decimals of the input do not count.
TEST(UnitConversionTest, PastTheLastLetterShowsAnExponent) {
    EXPECT_EQ(UnitConversion::ConvertString("1" + std::string(84, '0')), "1.00e84");
    EXPECT_EQ(UnitConversion::ConvertString("123" + std::string(88, '9') + ".5"), "1.23e90");
    EXPECT_EQ(UnitConversion::ConvertString_integer("-987" + std::string(100, '0')), "-9.87e102");
    EXPECT_EQ(UnitConversion::ConvertString("1.5E+100"), "1.50e100");
}

// Cuts toward zero, so -12.5 shows -12 and -0.5 shows 0 without a minus. From a thousand upwards
// the two decimals before the unit remain.
TEST(UnitConversionTest, IntegerDisplayDropsDecimalsBelowAThousand) {
    const Display cases[] = {
        {"700.0", "700"}, {"700", "700"},     {"999.99", "999"}, {"12.5", "12"},
        {"0.5", "0"},     {"1234.5", "1.23k"}, {"-12.5", "-12"}, {"-0.5", "0"},
        {"2.5E-05", "0"},
    };
    for (const Display& c : cases) EXPECT_EQ(UnitConversion::ConvertString_integer(c.text), c.shown) << c.text;
}

// Text without a point gives one piece. A point at the end gives an empty second piece, so callers
// can tell "5." from "5".
TEST(UnitConversionTest, LasetIndexOfSplitsAtTheLastPoint) {
    EXPECT_EQ(UnitConversion::LasetIndexOf("1234"), std::vector<std::string>{"1234"});
    EXPECT_EQ(UnitConversion::LasetIndexOf("12.50"), (std::vector<std::string>{"12", "50"}));
    EXPECT_EQ(UnitConversion::LasetIndexOf("1.2.3"), (std::vector<std::string>{"1.2", "3"}));
    EXPECT_EQ(UnitConversion::LasetIndexOf("5."), (std::vector<std::string>{"5", ""}));
}

}  // namespace
