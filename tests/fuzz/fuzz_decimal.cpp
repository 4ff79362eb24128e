// Decimal texts from tables, saves and the calculator: the arithmetic is checked against
// exact rational arithmetic, malformed texts must raise DecimalFormatError and nothing
// else, and the display and exponent helpers must take any text.
#include "fuzz/FuzzEntry.h"

#include "numbers/BigDecimal.h"
#include "numbers/DecimalArithmetic.h"
#include "numbers/DecimalCalculator.h"
#include "numbers/FloatText.h"
#include "numbers/GameCommon.h"
#include "numbers/UnitConversion.h"

#include <gmpxx.h>

#include <algorithm>
#include <string>

namespace {

// The accepted grammar, written out independently: [-] digits with at most one '.', at
// least one digit.
bool Grammar(std::string_view t) {
    // Strips one sign only; a second '-' reaches the loop and is refused there.
    if (!t.empty() && t.front() == '-') t.remove_prefix(1);
    std::size_t digits = 0;
    std::size_t points = 0;
    for (char c : t) {
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.') {
            ++points;
        } else {
            return false;
        }
    }
    // Accepts "5." and ".5", but not "", "-", "." or "1.2.3".
    return digits > 0 && points <= 1;
}

// Digits after the point: "1.250" gives 5 - 1 - 1 = 3, while "5" and "5." give 0. Trailing zeros
// count, which is what the scale checks rely on.
std::size_t Scale(std::string_view t) {
    const auto dot = t.find('.');
    return dot == std::string_view::npos ? 0 : t.size() - dot - 1;
}

mpz_class PowerOfTen(std::size_t n) {
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, n);
    return p;
}

// Needs a text that passed Grammar, since mpz_class throws on one without digits. "-1.25" becomes
// 125 over 10^2, reduced to 5/4 and then negated.
mpq_class Exact(std::string_view t) {
    const bool negative = !t.empty() && t.front() == '-';
    if (negative) t.remove_prefix(1);
    std::string digits;
    for (char c : t) {
        if (c != '.') digits += c;
    }
    // Base 10 is spelled out because the default base would take a leading zero as octal and read
    // "010" as 8.
    mpq_class q(mpz_class(digits, 10), PowerOfTen(Scale(t)));
    // GMP compares rationals correctly only in lowest terms; 50/100 left as it is would not equal
    // 1/2.
    q.canonicalize();
    return negative ? mpq_class(-q) : q;
}

// True only for DecimalFormatError. DivideByZeroError counts as the wrong answer, so dividing a
// malformed text by "0" must complain about the format first. Other exceptions pass through and
// end the run.
template <class Op>
bool RaisesFormatError(Op op) {
    try {
        op();
    } catch (const DecimalFormatError&) {
        return true;
    } catch (const DivideByZeroError&) {
        return false;
    }
    return false;
}

// The operands are built outside any try block, so constructing a BigDecimal from a malformed text
// must not throw; the error is due when an operator uses it. One malformed operand is enough for
// every operator below to have to refuse.
void CheckArithmetic(const std::string& l, const std::string& r) {
    const BigDecimal a(l), b(r);
    const bool wellFormed = Grammar(l) && Grammar(r);
    PAWLOR_FUZZ_CHECK(BigDecimal::IsWellFormed(l) == Grammar(l), "IsWellFormed disagrees with the grammar: " + l);
    PAWLOR_FUZZ_CHECK(DecimalArithmetic::IsWellFormed(r) == Grammar(r), "IsWellFormed disagrees: " + r);

    if (!wellFormed) {
        PAWLOR_FUZZ_CHECK(RaisesFormatError([&] { (void)(a + b); }), "+ accepted a malformed text");
        PAWLOR_FUZZ_CHECK(RaisesFormatError([&] { (void)(a - b); }), "- accepted a malformed text");
        PAWLOR_FUZZ_CHECK(RaisesFormatError([&] { (void)(a * b); }), "* accepted a malformed text");
        PAWLOR_FUZZ_CHECK(RaisesFormatError([&] { (void)(a / b); }),
                          "/ accepted a malformed text");
        PAWLOR_FUZZ_CHECK(RaisesFormatError([&] { (void)(a < b); }), "< accepted a malformed text");
        return;
    }

    const mpq_class x = Exact(l), y = Exact(r);
    const auto check = [](const std::string& what, const BigDecimal& result, const mpq_class& expected) {
        PAWLOR_FUZZ_CHECK(Grammar(result.GetValue()), what + " wrote a malformed text: " + result.GetValue());
        PAWLOR_FUZZ_CHECK(Exact(result.GetValue()) == expected, what + " is wrong: " + result.GetValue());
    };
    const BigDecimal sum = a + b;
    check("sum", sum, x + y);
    // The value check alone would accept "4" for "1.50" + "2.5"; the larger scale is 2, so the
    // text must be "4.00".
    PAWLOR_FUZZ_CHECK(Scale(sum.GetValue()) == std::max(Scale(l), Scale(r)), "sum not at the larger scale");
    check("difference", a - b, x - y);
    check("product", a * b, x * y);

    const int order = cmp(x, y) < 0 ? -1 : (cmp(x, y) > 0 ? 1 : 0);
    PAWLOR_FUZZ_CHECK(DecimalArithmetic::Compare(l, r) == order, "Compare is wrong");
    PAWLOR_FUZZ_CHECK((a < b) == (order < 0) && (a > b) == (order > 0), "< or > is wrong");

    // Tests the exact value, so "-0.00" counts as zero too. The return keeps x / y below from
    // dividing by zero inside GMP.
    if (y == 0) {
        bool raised = false;
        try {
            (void)(a / b);
        } catch (const DivideByZeroError&) {
            raised = true;
        }
        PAWLOR_FUZZ_CHECK(raised, "a zero divisor did not raise DivideByZeroError");
        return;
    }
    // A quotient keeps the larger operand scale, but at least 2 digits. For 1 / 3 the shifted
    // value is 100/3, truncated to 33, so 33/100 is expected and the text must be "0.33".
    const std::size_t scale = std::max<std::size_t>({Scale(l), Scale(r), 2});
    const mpq_class shifted = x / y * mpq_class(PowerOfTen(scale));
    mpz_class truncated;
    // Rounds toward zero, so -1 / 3 gives -0.33; a floor division would give -0.34.
    mpz_tdiv_q(truncated.get_mpz_t(), shifted.get_num_mpz_t(), shifted.get_den_mpz_t());
    mpq_class expected(truncated, PowerOfTen(scale));
    expected.canonicalize();
    const BigDecimal quotient = a / b;
    check("quotient", quotient, expected);
    PAWLOR_FUZZ_CHECK(Scale(quotient.GetValue()) == scale, "quotient not at its scale: " + quotient.GetValue());
}

// Checks form, not values. Malformed operands and zero divisors come through here as well, and
// must end in a status rather than an exception; only an arithmetic operator that reports Ok has
// to leave a numeral in out.
void CheckCalculator(const std::string& l, const std::string& r) {
    static const char* const kOps[] = {"+", "-", "x", "*", "/", "<", ">", "==", "!=", "%", ""};
    std::string out;
    for (const char* op : kOps) {
        const auto outcome = DecimalCalculator::EvaluateOne(l, op, r, out);
        if (outcome.status == DecimalCalculator::Status::Ok && std::string_view(op).size() == 1 &&
            std::string_view("+-x*/").find(op[0]) != std::string_view::npos) {
            PAWLOR_FUZZ_CHECK(Grammar(out), "the calculator wrote a malformed result: " + out);
        }
    }
}

void CheckTexts(const std::string& t) {
    (void)UnitConversion::ConvertString(t);
    (void)UnitConversion::ConvertString_integer(t);
    (void)UnitConversion::LasetIndexOf(t);
    (void)GameCommon::StringToList_comma(t);
    // This conversion answers for any text, while the Try form may decline. When it does answer,
    // both must agree, and the result must be a numeral if the text held an 'E'; without one, no
    // numeral is demanded.
    const std::string plain = GameCommon::ScientificNotationChangeToD(t);
    if (auto converted = GameCommon::TryScientificNotationChangeToD(t)) {
        PAWLOR_FUZZ_CHECK(*converted == plain, "the two exponent conversions disagree");
        if (t.find('E') != std::string::npos) {
            PAWLOR_FUZZ_CHECK(Grammar(*converted), "an exponent text converted to a malformed text: " + *converted);
        }
    }
    if (auto value = FloatText::Parse(t)) {
        const std::string fixed = FloatText::Fixed(*value);
        PAWLOR_FUZZ_CHECK(Grammar(fixed), "FloatText::Fixed wrote no numeral: " + fixed);
        // The short form goes through the exponent conversion first, because Grammar accepts no
        // exponent.
        const std::string shortText = GameCommon::ScientificNotationChangeToD(FloatText::Short(*value));
        PAWLOR_FUZZ_CHECK(Grammar(shortText), "FloatText::Short wrote no numeral: " + shortText);
        (void)UnitConversion::ConvertString(fixed);
    }
}

}  // namespace

// Two operands, one per line: "LEFT\nRIGHT" (a lone text is tried against "1").
PAWLOR_FUZZ_ENTRY(decimal, input) {
    // Splits at the first newline only: "1\n2\n3" gives "1" and "2\n3", and the newline left in
    // the right operand makes it malformed.
    const auto newline = input.find('\n');
    const std::string left(input.substr(0, newline));
    const std::string right = newline == std::string_view::npos ? "1" : std::string(input.substr(newline + 1));
    CheckArithmetic(left, right);
    CheckCalculator(left, right);
    CheckTexts(left);
    CheckTexts(right);
}
