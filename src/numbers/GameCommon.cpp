/*
 * Turns exponent-form numerals into plain digits, splits comma lists and formats durations as
 * clock text. Exponent text goes through two steps: a strict parser cuts it into views of its
 * digit runs, then the point is moved within the joined digits, so no floating-point value is
 * involved and no digit is lost. One public entry reports failure as an empty optional; the other
 * wraps it, logs the failure and hands the input back.
 */
#include "numbers/GameCommon.h"

#include "engine/core/Debuger.h"
#include "numbers/Digits.h"

#include <cmath>
#include <cstdint>

namespace {

// Exponent notation split into its parts: [sign] digits [. digits] E [sign] digits.
struct ExponentText {
    bool negative = false;
    std::string_view intDigits;
    std::string_view fracDigits;
    long long exponent = 0;
};

// Accepts the whole text or fails; on failure `out` may already be partly filled. The digit views
// point into `text`, which must outlive them. "1.5E+07" gives intDigits "1", fracDigits "5" and
// exponent 7.
bool ParseExponentText(std::string_view text, ExponentText& out) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) out.negative = text[i++] == '-';
    std::size_t start = i;
    i = Digits::Skip(text, i);
    out.intDigits = text.substr(start, i - start);
    if (i < text.size() && text[i] == '.') {
        start = ++i;
        i = Digits::Skip(text, i);
        out.fracDigits = text.substr(start, i - start);
    }
    // One side of the point may be empty, so ".5E3" and "5.E3" pass, but ".E3" does not.
    if (out.intDigits.empty() && out.fracDigits.empty()) return false;
    if (i >= text.size() || text[i] != 'E') return false;
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negativeExponent = text[i++] == '-';
    if (i >= text.size()) return false;
    long long exponent = 0;
    for (; i < text.size(); ++i) {
        if (!Digits::IsDigit(text[i])) return false;
        exponent = exponent * 10 + (text[i] - '0');
        // Testing after each digit stops long before `exponent` could overflow, and bounds the
        // zeros MovePoint may add.
        if (exponent > GameCommon::kMaxExponent) return false;
    }
    out.exponent = negativeExponent ? -exponent : exponent;
    return true;
}

std::string MovePoint(const ExponentText& e) {
    std::string digits;
    digits.reserve(e.intDigits.size() + e.fracDigits.size());
    digits.append(e.intDigits).append(e.fracDigits);
    const long long length = static_cast<long long>(digits.size());
    // Where the point lands, counted from the start of `digits`: "1.5E+07" gives 1 + 7 = 8, past
    // both digits, so six zeros follow; "2.5E-05" gives -4, so four zeros go before "25", making
    // "0.000025".
    const long long point = static_cast<long long>(e.intDigits.size()) + e.exponent;

    std::string intPart;
    std::string fracPart;
    if (point >= length) {
        intPart = digits;
        intPart.append(static_cast<std::size_t>(point - length), '0');
    } else if (point <= 0) {
        intPart = "0";
        fracPart.assign(static_cast<std::size_t>(-point), '0');
        fracPart.append(digits);
    } else {
        intPart = digits.substr(0, static_cast<std::size_t>(point));
        fracPart = digits.substr(static_cast<std::size_t>(point));
    }
    const std::size_t firstSignificant = intPart.find_first_not_of('0');
    // intPart has at least one character whichever branch ran, so an all-zero part shrinks to a
    // single "0".
    intPart.erase(0, firstSignificant == std::string::npos ? intPart.size() - 1 : firstSignificant);

    const bool isZero = intPart == "0" && fracPart.find_first_not_of('0') == std::string::npos;
    std::string out;
    out.reserve(intPart.size() + fracPart.size() + 2);
    if (e.negative && !isZero) out.push_back('-');
    out.append(intPart);
    if (!fracPart.empty()) out.append(".").append(fracPart);
    return out;
}

void AppendTwoDigits(std::string& out, std::uint64_t value) {
    if (value < 10) out.push_back('0');
    out.append(std::to_string(value));
}

}  // namespace

std::optional<std::string> GameCommon::TryScientificNotationChangeToD(std::string_view text) {
    if (text.find('E') == std::string_view::npos) return std::string(text);
    ExponentText parts;
    if (!ParseExponentText(text, parts)) return std::nullopt;
    return MovePoint(parts);
}

std::string GameCommon::ScientificNotationChangeToD(std::string_view text) {
    if (auto plain = TryScientificNotationChangeToD(text)) return std::move(*plain);
    Debuger::LogWarning("ScientificNotationChangeToD: not a number in exponent form: \"" +
                        std::string(text.substr(0, 64)) + "\"");
    return std::string(text);
}

std::vector<std::string> GameCommon::StringToList_comma(std::string_view s) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = s.find(',', start);
        if (comma == std::string_view::npos) {
            // The piece after the last comma is added even when empty, so "a," gives two items and
            // "" gives one.
            items.emplace_back(s.substr(start));
            return items;
        }
        items.emplace_back(s.substr(start, comma - start));
        start = comma + 1;
    }
}

std::string GameCommon::TransTimeSecondIntToString(float second) {
    const double seconds = second;
    std::uint64_t whole = 0;
    // Converting a double outside the range of uint64_t is undefined, so huge values are capped
    // before the cast. 3725.9 becomes 3725 and shows "01:02:05".
    if (seconds >= 18446744073709551616.0)  // 2^64: beyond any clock worth showing
        whole = UINT64_MAX;
    else if (seconds > 0)  // also false for NaN
        whole = static_cast<std::uint64_t>(seconds);

    std::string out;
    AppendTwoDigits(out, whole / 3600);
    out.push_back(':');
    AppendTwoDigits(out, whole % 3600 / 60);
    out.push_back(':');
    AppendTwoDigits(out, whole % 60);
    return out;
}
