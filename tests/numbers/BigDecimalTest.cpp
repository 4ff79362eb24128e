/*
 * Feeds pairs of decimal numerals through the BigDecimal operators and compares the resulting text
 * character by character, so trailing zeros and a minus on zero count as part of the answer.
 * Tables of worked cases pin the rules for scale, sign and truncation. A seeded random run then
 * holds the same operators to a plain implementation on GMP integers that follows those rules. The
 * remaining tests cover ordering against equality, the shared constants, and the errors raised for
 * zero divisors and malformed text, which surface when an operation reads the operands rather than
 * at construction.
 */
#include "numbers/BigDecimal.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// One operation with its exact result text: "3.5" would not do where "3.50" is expected.
struct Case {
    const char* left;
    char op;
    const char* right;
    const char* expected;
};

// Division is the default branch, so an operator character other than + - * in a table row runs as
// a division instead of failing.
BigDecimal Apply(const BigDecimal& l, char op, const BigDecimal& r) {
    switch (op) {
        case '+': return l + r;
        case '-': return l - r;
        case '*': return l * r;
        default: return l / r;
    }
}

// Sums and differences keep the larger scale of the two operands. A product has twice the larger
// scale, not the sum of both: 1.5 * 2.25 has scales 1 and 2 and gives the four decimals of 3.3750.
// A quotient has the larger scale but at least two decimals, and is cut, not rounded: 7.125 / 2 is
// 3.5625 and reads 3.562. Products and quotients take their sign from the operand signs, so -1 * 0
// is "-0", while a zero sum or difference has no minus.
TEST(BigDecimalTest, ArithmeticKeepsScalesAndSigns) {
    const Case cases[] = {
        {"1.50", '+', "2", "3.50"},
        {"0.5", '+', "0.5", "1.0"},
        {"0", '+', "0", "0"},
        {"0.0", '+', "0", "0.0"},
        {"-0.25", '+', "0.25", "0.00"},
        {"007", '+', "0", "7"},
        {".5", '+', "0", "0.5"},
        {"-.5", '+', "1", "0.5"},
        {"5.", '+', "1", "6"},
        {"1.50", '-', "2", "-0.50"},
        {"0.01", '-', "0.06", "-0.05"},
        {"-3", '-', "-3", "0"},
        {"-0", '-', "0", "0"},
        {"1.5", '*', "2.25", "3.3750"},
        {"3", '*', "4", "12"},
        {"-2", '*', "0.5", "-1.00"},
        {"1.50", '*', "2", "3.0000"},
        {"-1", '*', "0", "-0"},
        {"-1", '*', "-0", "0"},
        {"-1.5", '*', "0", "-0.00"},
        {".5", '*', "2", "1.00"},
        {"10", '/', "3", "3.33"},
        {"1", '/', "3", "0.33"},
        {"2", '/', "7", "0.28"},
        {"4", '/', "2", "2.00"},
        {"7.125", '/', "2", "3.562"},
        {"100", '/', "7.5", "13.33"},
        {"1", '/', "300", "0.00"},
        {"-1", '/', "3", "-0.33"},
        {"-1", '/', "-3", "0.33"},
        {"0.5", '/', "123456", "0.00"},
        {"123456", '/', "0.5", "246912.00"},
        {"-0", '/', "5", "-0.00"},
        {".5", '/', "1", "0.50"},
    };
    for (const Case& c : cases) {
        const BigDecimal left(c.left);
        const BigDecimal right(c.right);
        EXPECT_EQ(Apply(left, c.op, right).GetValue(), c.expected) << c.left << ' ' << c.op << ' ' << c.right;
        // GetValue returns the text as it was given, so "007" must still read "007" although the
        // sum is written as "7".
        EXPECT_EQ(left.GetValue(), c.left) << "operands stay unchanged";
    }
}

// The operands sit at or beyond the limits of 64-bit and 128-bit integers: 18446744073709551616 is
// 2^64, and multiplying it by its own negative gives -2^128. In the last row a divisor of 10^-k
// makes the larger scale k, so the quotient is 10^k written with k decimals.
TEST(BigDecimalTest, AmountsPastMachineIntegers) {
    const Case cases[] = {
        // 10^38 - 1 plus 1 leaves the native range mid-operation.
        {"99999999999999999999999999999999999999", '+', "1", "100000000000000000000000000000000000000"},
        {"340282366920938463463374607431768211456", '-', "1", "340282366920938463463374607431768211455"},
        {"-99999999999999999999999999999999999999.9", '-', "0.1", "-100000000000000000000000000000000000000.0"},
        {"760000000000000000000000", '*', "1000000000000000000000", "760000000000000000000000000000000000000000000"},
        {"18446744073709551616", '*', "-18446744073709551616", "-340282366920938463463374607431768211456"},
        {"100000000000000000000000000000000000000", '/', "3", "33333333333333333333333333333333333333.33"},
        {"1", '/', "0.00000000000000000000000000000000000000001",
         "100000000000000000000000000000000000000000.00000000000000000000000000000000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Apply(BigDecimal(c.left), c.op, BigDecimal(c.right)).GetValue(), c.expected)
            << c.left << ' ' << c.op << ' ' << c.right;
}

// The order operators work on values and equality works on texts, so "3.0" and "3" are neither
// less, nor greater, nor equal. Code that takes "not less and not greater" to mean equal would go
// wrong here.
TEST(BigDecimalTest, ComparesNumbersButEqualityComparesTexts) {
    struct Order {
        const char* left;
        const char* right;
        bool less;
        bool greater;
    };
    const Order orders[] = {
        {"3.0", "3", false, false},   {"2.00", "2", false, false}, {"-0", "0", false, false},
        {"-0.01", "0", true, false},  {"-2", "-10", false, true},  {"1.5", "1.49", false, true},
        {"0.999", "1", true, false},  {"100000000000000000000000000000000000000000", "99", false, true},
        {"-100000000000000000000000000000000000000000", "-99", true, false},
    };
    for (const Order& o : orders) {
        EXPECT_EQ(BigDecimal(o.left) < BigDecimal(o.right), o.less) << o.left << " < " << o.right;
        EXPECT_EQ(BigDecimal(o.left) > BigDecimal(o.right), o.greater) << o.left << " > " << o.right;
    }
    EXPECT_FALSE(BigDecimal("3.0") == BigDecimal("3"));
    EXPECT_TRUE(BigDecimal("2.00") != BigDecimal("2"));
    EXPECT_TRUE(BigDecimal("12") == BigDecimal("12"));
}

TEST(BigDecimalTest, ConstantsAndValueAccess) {
    EXPECT_EQ(BigDecimal().GetValue(), "0");
    EXPECT_EQ(BigDecimal::One().GetValue(), "1");
    EXPECT_EQ(BigDecimal::Zero().GetValue(), "0");
    // Comparing addresses shows that One() hands out a reference to one shared object, not a new
    // value per call.
    EXPECT_EQ(&BigDecimal::One(), &BigDecimal::One());
    BigDecimal value("anything");  // kept unchecked until an operation reads it
    EXPECT_EQ(value.GetValue(), "anything");
    value.SetValue("42.10");
    // The text set last is the one the sum reads, and its scale of 2 carries over to the result.
    EXPECT_EQ((value + BigDecimal::One()).GetValue(), "43.10");
}

// A divisor counts as zero by its value, however it is spelled: with a sign, with decimals, with
// repeated zeros or without an integer part.
TEST(BigDecimalTest, ZeroDivisorRaisesDivideByZeroError) {
    for (const char* zero : {"0", "0.0", "-0", "000", ".00"}) {
        try {
            (void)(BigDecimal("5") / BigDecimal(zero));
            ADD_FAILURE() << "no error for divisor " << zero;
        } catch (const DivideByZeroError& e) {
            EXPECT_STREQ(e.what(), "DivideByZeroError");
        }
    }
}

TEST(BigDecimalTest, MalformedTextRaisesFormatErrorInEveryOperation) {
    // The rows cover empty text, a sign or point without digits, a comma, a second point, a plus
    // sign, blanks, exponents, hexadecimal and digits outside ASCII. In the last block '/' and ':'
    // are the direct neighbours of '0' and '9', and the byte 0xb9 is '9' with its top bit set, so
    // a check that ignored that bit would accept it.
    const char* malformed[] = {"", "-", ".", "-.", "abc", "1,5", "1.2.3", "+5", " 5", "5 ", "--5", "1-2", "1e5", "0x10", "١٢",
                               // bytes just outside '0'..'9' inside an eight-byte block
                               "1234567/89", "12345678:1234567", "-0.1234@5678", "123456789012345\xb9"};
    for (const char* text : malformed) {
        EXPECT_FALSE(BigDecimal::IsWellFormed(text)) << '"' << text << '"';
        const BigDecimal bad(text);
        const BigDecimal good("1");
        // The malformed operand changes sides from one operator to the next, so neither side can
        // skip its check.
        EXPECT_THROW((void)(bad + good), DecimalFormatError) << text;
        EXPECT_THROW((void)(good - bad), DecimalFormatError) << text;
        EXPECT_THROW((void)(bad * good), DecimalFormatError) << text;
        EXPECT_THROW((void)(good / bad), DecimalFormatError) << text;
        EXPECT_THROW((void)(bad < good), DecimalFormatError) << text;
        EXPECT_THROW((void)(good > bad), DecimalFormatError) << text;
    }
    // Digits on one side of the point are enough, and leading zeros are allowed.
    for (const char* text : {"0", "-0", "125", "3.50", "-0.25", ".5", "-.5", "5.", "007"})
        EXPECT_TRUE(BigDecimal::IsWellFormed(text)) << text;
    try {
        (void)(BigDecimal("1,5") + BigDecimal::One());
    } catch (const DecimalFormatError& e) {
        // Text() carries the raw operand, while what() wraps it in quotes inside the message.
        EXPECT_EQ(e.Text(), "1,5");
        EXPECT_STREQ(e.what(), "malformed decimal text \"1,5\"");
    }
    // A malformed dividend is reported even when the divisor is zero.
    EXPECT_THROW((void)(BigDecimal("x") / BigDecimal("0")), DecimalFormatError);
}

// The text algorithm written plainly on GMP integers: the reference the fast paths must match.
class Reference {
public:
    // Both operands are brought to the larger scale s and treated as integers. Sums then have s
    // decimals and products 2s. In a quotient the common factor 10^s cancels, so the dividend is
    // multiplied by 10^c to gain c decimals: for 10 / 3, s is 0 and c is 2, and 10 * 100 / 3 = 333
    // is placed as "3.33".
    static std::string Run(const std::string& l, char op, const std::string& r) {
        const std::size_t s = std::max(Scale(l), Scale(r));
        // The signs come from the text, not the value, because "-0" must still count as negative
        // in a product or quotient.
        const bool ln = l[0] == '-';
        const bool rn = r[0] == '-';
        // Base 10 is given explicitly, since GMP's automatic base would read digits with a leading
        // zero as octal.
        const mpz_class L(Digits(l, s), 10);
        const mpz_class R(Digits(r, s), 10);
        switch (op) {
            case '+': return Signed(L + R, s);
            case '-': return Signed(L - R, s);
            case '*': return (ln != rn ? "-" : "") + Place(abs(L) * abs(R), 2 * s);
            default: {
                const std::size_t c = std::max<std::size_t>(s, 2);
                mpz_class ten;
                mpz_ui_pow_ui(ten.get_mpz_t(), 10, c);
                const mpz_class q = abs(L) * ten / abs(R);  // truncates toward zero
                return (ln != rn ? "-" : "") + Place(q, c);
            }
        }
    }

private:
    // A trailing point gives scale 0: "5." has size 2 and its point at 1, so 2 - 1 - 1 = 0.
    static std::size_t Scale(const std::string& t) {
        const auto dot = t.find('.');
        return dot == std::string::npos ? 0 : t.size() - dot - 1;
    }
    // Removes the point and pads with zeros, so "1.5" at s = 3 becomes "1500". s must not be below
    // the numeral's own scale, or the unsigned subtraction wraps; Run passes the larger of both
    // scales.
    static std::string Digits(std::string t, std::size_t s) {
        const std::size_t scale = Scale(t);
        if (const auto dot = t.find('.'); dot != std::string::npos) t.erase(dot, 1);
        return t + std::string(s - scale, '0');
    }
    // Expects a non-negative r, as a minus would be counted as a digit. With k = 2, 5 becomes
    // "0.05", 28 becomes ".28" and then "0.28", and 333 becomes "3.33".
    static std::string Place(const mpz_class& r, std::size_t k) {
        std::string t = r.get_str();
        if (k == 0) return t;
        if (t.size() < k) return "0." + std::string(k - t.size(), '0') + t;
        t.insert(t.size() - k, ".");
        return t[0] == '.' ? "0" + t : t;
    }
    // Takes the sign from the result, so a zero sum is written without a minus, unlike the
    // products and quotients in Run.
    static std::string Signed(const mpz_class& r, std::size_t s) {
        return (sgn(r) < 0 ? "-" : "") + Place(abs(r), s);
    }
};

// Builds 1 to 45 integer digits and 0 to 6 decimals, with a minus on about a third of the
// numerals. Leading zeros and numerals made only of zeros can occur, and a drawn scale of 0 leaves
// out the point.
std::string RandomNumeral(std::mt19937_64& rng) {
    std::uniform_int_distribution<int> digitCount(1, 45);
    std::uniform_int_distribution<int> scale(0, 6);
    std::uniform_int_distribution<int> digit(0, 9);
    std::string t = rng() % 3 == 0 ? "-" : "";
    const int intDigits = digitCount(rng);
    for (int i = 0; i < intDigits; ++i) t.push_back(static_cast<char>('0' + digit(rng)));
    if (const int s = scale(rng); s > 0) {
        t.push_back('.');
        for (int i = 0; i < s; ++i) t.push_back(static_cast<char>('0' + digit(rng)));
    }
    return t;
}

TEST(BigDecimalTest, MatchesTheReferenceOnEitherSideOfTheNativeRange) {
    // The fixed seed repeats the same numerals on every run with one standard library; the
    // distributions may map the generator's numbers differently in another.
    std::mt19937_64 rng(20261223);
    for (int i = 0; i < 20000; ++i) {
        const std::string l = RandomNumeral(rng);
        const std::string r = RandomNumeral(rng);
        for (char op : {'+', '-', '*', '/'}) {
            // A numeral without a digit from 1 to 9 is zero, whatever its sign or scale.
            if (op == '/' && r.find_first_of("123456789") == std::string::npos)
                continue;  // zero divisor
            ASSERT_EQ(Apply(BigDecimal(l), op, BigDecimal(r)).GetValue(), Reference::Run(l, op, r))
                << l << ' ' << op << ' ' << r;
        }
        // The expected order follows from the sign of the exact difference. Without the zero
        // check, equal operands would count as greater, because their difference has no minus.
        const std::string diff = Reference::Run(l, '-', r);
        const bool negative = diff[0] == '-';
        const bool zero = diff.find_first_of("123456789") == std::string::npos;
        ASSERT_EQ(BigDecimal(l) < BigDecimal(r), negative && !zero) << l << " < " << r;
        ASSERT_EQ(BigDecimal(l) > BigDecimal(r), !negative && !zero) << l << " > " << r;
    }
}

}  // namespace
