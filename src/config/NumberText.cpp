/*
 * Turns cell texts into typed values and lists, and scaled integers into floats. The parsers
 * report a refused text as nullopt, and DecimalFloat goes through ParseFloat so that generated and
 * parsed numbers are rounded the same way.
 */
#include "config/NumberText.h"

#include "engine/core/NumberChars.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace NumberText {

std::optional<std::int32_t> ParseInt(std::string_view text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = NumberChars::FromChars(text.data(), end, value);
    // The ptr test refuses leftovers: "12x" converts to 12 but stops before the x.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(std::string_view text) {
    float value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = NumberChars::FromChars(text.data(), end, value, std::chars_format::general);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<bool> ParseBool(std::string_view text) {
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

float DecimalFloat(long long units, int decimals) {
    // 452 units with 2 decimals become "452e-2" and are read as 4.52, without the extra rounding
    // of a floating-point division.
    const std::string text = std::to_string(units) + "e-" + std::to_string(decimals);
    return ParseFloat(text).value_or(0.0f);
}

std::vector<std::string> Split(std::string_view text, char sep) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(sep, start);
        // Neighbouring or trailing separators give empty parts: "a,,b" yields three parts, "a,"
        // two.
        parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

}  // namespace NumberText
