/*
 * Gives decimal text the usual operators by passing the stored strings to DecimalArithmetic, which
 * does the parsing and the computing. Each arithmetic operator lets it write straight into the
 * text of a fresh result, so the operands stay unchanged. The constructor and SetValue store text
 * unchecked, so a malformed value surfaces only when an operation reads it.
 */
#include "numbers/BigDecimal.h"

#include "numbers/DecimalArithmetic.h"

#include <ostream>
#include <utility>

BigDecimal::BigDecimal() : m_value("0") {}

BigDecimal::BigDecimal(std::string value) : m_value(std::move(value)) {}

void BigDecimal::SetValue(std::string value) { m_value = std::move(value); }

BigDecimal operator+(const BigDecimal& left, const BigDecimal& right) {
    BigDecimal result;
    DecimalArithmetic::Add(left.m_value, right.m_value, result.m_value);
    return result;
}

BigDecimal operator-(const BigDecimal& left, const BigDecimal& right) {
    BigDecimal result;
    DecimalArithmetic::Subtract(left.m_value, right.m_value, result.m_value);
    return result;
}

BigDecimal operator*(const BigDecimal& left, const BigDecimal& right) {
    BigDecimal result;
    DecimalArithmetic::Multiply(left.m_value, right.m_value, result.m_value);
    return result;
}

BigDecimal operator/(const BigDecimal& left, const BigDecimal& right) {
    BigDecimal result;
    DecimalArithmetic::Divide(left.m_value, right.m_value, result.m_value);
    return result;
}

bool operator<(const BigDecimal& left, const BigDecimal& right) {
    // Compares by number, so "2" and "2.00" are neither less nor greater, although == tells them
    // apart.
    return DecimalArithmetic::Compare(left.m_value, right.m_value) < 0;
}

bool operator>(const BigDecimal& left, const BigDecimal& right) {
    return DecimalArithmetic::Compare(left.m_value, right.m_value) > 0;
}

// One shared object, built on the first call.
const BigDecimal& BigDecimal::One() {
    static const BigDecimal one("1");
    return one;
}

const BigDecimal& BigDecimal::Zero() {
    static const BigDecimal zero("0");
    return zero;
}

bool BigDecimal::IsWellFormed(std::string_view text) { return DecimalArithmetic::IsWellFormed(text); }

std::ostream& operator<<(std::ostream& out, const BigDecimal& value) { return out << value.m_value; }
