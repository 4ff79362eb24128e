/*
 * Shortens a numeral text to a few digits and a unit by cutting the string, without arithmetic on
 * the amount. Both public conversions end in Shorten, which expands exponent notation, then strips
 * the sign and leading zeros, because the count of remaining whole digits picks the format.
 */
#include "numbers/UnitConversion.h"

#include "numbers/GameCommon.h"

namespace {

constexpr std::size_t kUnitFrom = 4;  // digits before the point from which a unit is shown
// At 84 digits the letter index (84 - 4) / 3 is 26, the last one; another digit would run past the
// suffix.
constexpr std::size_t kMaxUnitDigits = kUnitFrom + 3 * UnitConversion::suffix.size() - 1;  // 84

std::string Shorten(std::string_view text, bool wholeBelowThousand) {
    const std::string plain = GameCommon::ScientificNotationChangeToD(text);
    if (!BigDecimal::IsWellFormed(plain)) return plain;

    const bool negative = plain[0] == '-';
    const std::string_view body = std::string_view(plain).substr(negative ? 1 : 0);
    const std::size_t dot = body.rfind('.');
    std::string_view whole = body.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view{} : body.substr(dot + 1);
    const std::size_t significant = whole.find_first_not_of('0');
    // An empty or all-zero whole part becomes "0", so ".5" can show as "0.5".
    whole = significant == std::string_view::npos ? std::string_view("0") : whole.substr(significant);
    const std::size_t length = whole.size();

    std::string shown;
    if (length < kUnitFrom) {
        shown.append(whole);
        if (!wholeBelowThousand && !fraction.empty()) shown.append(".").append(fraction.substr(0, 2));
    } else if (length > kMaxUnitDigits) {
        shown.append(whole.substr(0, 1)).append(".").append(whole.substr(1, 2));
        shown.append("e").append(std::to_string(length - 1));
    } else {
        // Leaves one to three digits before the point: "12345" has length 5, so head is 2, the
        // letter index is 0 and the result is "12.34k".
        const std::size_t head = length % 3 == 0 ? 3 : length % 3;
        shown.append(whole.substr(0, head)).append(".").append(whole.substr(head, 2));
        shown.push_back(UnitConversion::suffix[(length - kUnitFrom) / 3]);
    }
    // Looks at the shown digits, not the amount: "-0.001" is cut to "0.00" and loses its sign.
    if (!negative || shown.find_first_of("123456789") == std::string::npos) return shown;
    std::string withSign(1, '-');
    withSign.append(shown);
    return withSign;
}

}  // namespace

std::string UnitConversion::ConvertString(std::string_view text) { return Shorten(text, false); }

std::string UnitConversion::ConvertString_integer(std::string_view text) { return Shorten(text, true); }

std::vector<std::string> UnitConversion::LasetIndexOf(std::string_view text) {
    const std::size_t dot = text.rfind('.');
    if (dot == std::string_view::npos) return {std::string(text)};
    return {std::string(text.substr(0, dot)), std::string(text.substr(dot + 1))};
}
