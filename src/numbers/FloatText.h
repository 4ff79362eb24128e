#pragma once
// The two texts the game makes of single-precision floats (table values, timers), both
// with "." as separator whatever the C locale says.
//
// Both round the float's exact value to 7 significant digits, halves away from zero.
// Texts that cannot stand for an amount are replaced by safe numerals, because callers
// feed them to BigDecimal: NaN and negative zero give "0", infinities the largest float
// of that sign.
#include <optional>
#include <string>
#include <string_view>

namespace FloatText {

// Fixed-point, no exponent, trailing zeros and a trailing point dropped:
// 1.5 -> "1.5", 2.5e12 -> "2500000000000", 1234567.8 -> "1234568", 0.1 -> "0.1".
std::string Fixed(float value);

// The shortest fixed-point text that reads back as the very same float, no exponent:
// 18475776 -> "18475776", 0.1 -> "0.1", 1.202773e10 -> "12027730000", -0 -> "-0".
// What a table dump prints so that loading the dump gives the table back unchanged.
// NaN and infinities, which no table holds, give "nan", "inf" and "-inf".
std::string Exact(float value);

// The default short text: exponent form ("1.5E+07", "2.5E-05") when the decimal exponent
// is at least 7 or below -4, plain otherwise ("123.4567", "0.001").
std::string Short(float value);

// Reads a whole text as the nearest float ("1.5", "-2.5e-5", "inf", "nan"), whatever the
// C locale; empty for anything else, including finite texts beyond the float range.
std::optional<float> Parse(std::string_view text);

}  // namespace FloatText
