#pragma once
// Short display of amounts: a few digits and a unit letter ("1.23k", "45.67m").
//
// Digits beyond those shown are cut, never rounded. A "-" stays in front of the shown
// magnitude ("-1.23k"); a display with no non-zero digit shows no sign ("-0" -> "0").
// Amounts with more than 84 digits before the point pass the last unit letter and show
// as a cut mantissa with two decimals and a decimal exponent ("1.23e90"). Texts that are
// no numeral after exponent conversion are shown as given.
#include "numbers/BigDecimal.h"

#include <string>
#include <string_view>
#include <vector>

class UnitConversion {
public:
    // Letter i stands for 10^(3(i + 1)). "B", "Q" and "S" occur twice; the position decides.
    static constexpr std::string_view suffix = "kmbtqQsSondEFGHIJKLMNOBQRST";

    // Two decimals with a unit from 1000 up; below, at most two decimals ("3.14159" -> "3.14").
    static std::string ConvertString(std::string_view text);
    static std::string ConvertString(const BigDecimal& value) { return ConvertString(value.GetValue()); }

    // The same as ConvertString.
    static std::string StringDisplay(std::string_view text) { return ConvertString(text); }
    static std::string StringDisplay(const BigDecimal& value) { return ConvertString(value.GetValue()); }

    // As ConvertString, but below 1000 only the whole-number part ("999.99" -> "999").
    static std::string ConvertString_integer(std::string_view text);
    static std::string ConvertString_integer(const BigDecimal& value) {
        return ConvertString_integer(value.GetValue());
    }

    // The parts before and after the last "."; one element when there is none.
    static std::vector<std::string> LasetIndexOf(std::string_view text);
};
