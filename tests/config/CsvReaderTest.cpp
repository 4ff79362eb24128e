/*
 * Tests the strict reading of CSV text, from raw fields through typed cells to the number parsing.
 * Most cases are small literal files called "t.csv", so an expected error can name the file, the
 * line and the column. Malformed input must be refused with a message, not repaired.
 */
#include "config/CsvReader.h"
#include "config/CsvTable.h"
#include "config/NumberText.h"

#include <gtest/gtest.h>

namespace {

using Fields = std::vector<std::vector<std::string>>;

Fields FieldsOf(std::string_view text) {
    Fields out;
    for (auto& r : CsvReader::Parse(text, "t.csv")) out.push_back(r.fields);
    return out;
}

// Parses through CsvTable, so rules about the header are covered as well; an empty result means
// that nothing was thrown.
std::string ErrorOf(std::string_view text) {
    try {
        (void)CsvTable::Parse(text, "t.csv");
    } catch (const CsvReader::Error& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(CsvReader, ReadsQuotingAndLineEnds) {
    struct Case {
        const char* text;
        Fields expected;
    };
    // Inside quotes a doubled quote stands for one, and commas and line breaks belong to the
    // field. A leading UTF-8 byte order mark must not become part of the first column's name.
    const Case cases[] = {
        {"a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
        {"a,b\r\n1,2", {{"a", "b"}, {"1", "2"}}},  // CRLF, no final line end
        {"a\n\"x,y\"\n", {{"a"}, {"x,y"}}},
        {"a\n\"say \"\"hi\"\"\"\n", {{"a"}, {"say \"hi\""}}},
        {"a,b\n\"two\nlines\",\n", {{"a", "b"}, {"two\nlines", ""}}},
        {"a,b,c\n,,\n", {{"a", "b", "c"}, {"", "", ""}}},
        {"\xEF\xBB\xBFk\nv\n", {{"k"}, {"v"}}},
        {"k\n\"\"\n", {{"k"}, {""}}},
    };
    for (const auto& c : cases) EXPECT_EQ(FieldsOf(c.text), c.expected) << c.text;
}

TEST(CsvReader, RefusesMalformedTextWithFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"a\n\"open\n\n", "t.csv:2: quoted field is not closed"},
        {"a\nx\"y\n", "t.csv:2: quote inside an unquoted field"},
        {"a\n\"x\"y\n", "t.csv:2: text after the closing quote of a field"},
        {"a\nx\ry\n", "t.csv:2: carriage return without line feed"},
        {"a,b\n1,2\n3\n", "t.csv:3: 1 fields, the header has 2"},
        {"a,b\n1,2\n\n", "t.csv:3: 1 fields, the header has 2"},  // blank line in a two-column file
        {"a,a\n1,2\n", "t.csv:1: column a appears twice"},
        {"", "t.csv: no header line"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
}

TEST(CsvTable, ConvertsCellsStrictly) {
    // Row indexes start at 0 below the header. 2147483648 is one more than the largest 32-bit
    // integer, and 1e39 exceeds the largest float, about 3.4e38.
    const CsvTable t = CsvTable::Parse("i,f,b,s\n-7,0.1,true,x\n2147483648,1e39,yes,\n 1,1.5x,0,\n", "t.csv");
    EXPECT_EQ(t.Int(0, "i"), -7);
    EXPECT_EQ(t.Float(0, "f"), 0.1f);
    EXPECT_TRUE(t.Bool(0, "b"));
    // The cell holds "0", which counts as false, whereas "yes" in row 1 is refused.
    EXPECT_FALSE(t.Bool(2, "b"));
    // The line ends in a comma, so its last cell exists and is empty text, not an error.
    EXPECT_EQ(t.Text(1, "s"), "");

    EXPECT_THROW((void)t.Int(1, "i"), CsvReader::Error);    // beyond 32 bits
    EXPECT_THROW((void)t.Int(2, "i"), CsvReader::Error);    // leading space
    EXPECT_THROW((void)t.Float(1, "f"), CsvReader::Error);  // beyond the float range
    EXPECT_THROW((void)t.Float(2, "f"), CsvReader::Error);  // trailing text
    EXPECT_THROW((void)t.Bool(1, "b"), CsvReader::Error);
    EXPECT_THROW((void)t.Text(0, "missing"), CsvReader::Error);
    try {
        (void)t.Float(2, "f");
    } catch (const CsvReader::Error& e) {
        EXPECT_STREQ(e.what(), "t.csv:4: column f: \"1.5x\" is not a finite 32-bit float");
    }
}

TEST(NumberText, FloatsRoundOnceToTheNearestFloat) {
    // 16777217 lies halfway between two floats; read through a double first it would still
    // land on 16777216, but 16777217.000001 must go up: one rounding, from the decimal text.
    EXPECT_EQ(NumberText::ParseFloat("16777217.000001"), 16777218.0f);
    EXPECT_EQ(NumberText::ParseFloat("1.202773e10"), 1.202773e10f);
    // Words that other parsers may accept as floats give no value here, so a parsed number is
    // finite.
    EXPECT_EQ(NumberText::ParseFloat("inf"), std::nullopt);
    EXPECT_EQ(NumberText::ParseFloat("nan"), std::nullopt);
    // The second argument is the number of decimals: 1293 with 2 gives 12.93.
    EXPECT_EQ(NumberText::DecimalFloat(1293, 2), 12.93f);
    // Empty text has no parts at all, but an empty part between two separators is kept.
    EXPECT_EQ(NumberText::Split("", ','), std::vector<std::string>{});
    EXPECT_EQ(NumberText::Split("1,,2", ','), (std::vector<std::string>{"1", "", "2"}));
}
