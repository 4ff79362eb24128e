#pragma once
// A signed decimal numeral held as text: every coin amount, price and income of the game.
//
// The text is kept exactly as produced; nothing normalises it, so "2", "2.0" and "2.00"
// are three values of one number. Arithmetic keeps scales (sums at the larger scale,
// products at the sum of both, quotients truncated at the larger scale but at least 2).
// `<` and `>` compare numbers; `==` and `!=` compare texts.
//
// The constructor does not check its text; an operation that has to read a malformed
// text raises DecimalFormatError. A zero divisor raises DivideByZeroError.
#include "numbers/DecimalFormatError.h"
#include "numbers/DivideByZeroError.h"

#include <iosfwd>
#include <string>
#include <string_view>

class BigDecimal {
public:
    BigDecimal();  // "0"
    explicit BigDecimal(std::string value);

    void SetValue(std::string value);
    const std::string& GetValue() const { return m_value; }

    friend BigDecimal operator+(const BigDecimal& left, const BigDecimal& right);
    friend BigDecimal operator-(const BigDecimal& left, const BigDecimal& right);
    friend BigDecimal operator*(const BigDecimal& left, const BigDecimal& right);
    friend BigDecimal operator/(const BigDecimal& left, const BigDecimal& right);

    friend bool operator<(const BigDecimal& left, const BigDecimal& right);
    friend bool operator>(const BigDecimal& left, const BigDecimal& right);
    friend bool operator==(const BigDecimal& left, const BigDecimal& right) { return left.m_value == right.m_value; }
    friend bool operator!=(const BigDecimal& left, const BigDecimal& right) { return left.m_value != right.m_value; }

    static const BigDecimal& One();   // "1"
    static const BigDecimal& Zero();  // "0"

    // Whether the operations accept this text: an optional "-", digits with at most one
    // "." among them, at least one digit (".5" is 0.5).
    static bool IsWellFormed(std::string_view text);

    friend std::ostream& operator<<(std::ostream& out, const BigDecimal& value);

private:
    std::string m_value;
};
