#pragma once
// Strict conversions of cell texts: the whole text must be the number, nothing around it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace NumberText {

std::optional<std::int32_t> ParseInt(std::string_view text);
// The float nearest to the decimal value, as a compiler reads a float literal (rounded once,
// not through a double). Infinite or out-of-range values are refused.
std::optional<float> ParseFloat(std::string_view text);
std::optional<bool> ParseBool(std::string_view text);

// The float nearest to units × 10^-decimals (rule-generated columns are exact decimals).
float DecimalFloat(long long units, int decimals);

// Splits at `sep`; an empty text gives no parts.
std::vector<std::string> Split(std::string_view text, char sep);

}  // namespace NumberText
