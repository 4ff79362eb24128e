#include "numbers/FloatText.h"

#include "engine/core/NumberChars.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace FloatText {
namespace {

constexpr int kDigits = 7;

// A finite, non-zero magnitude rounded to 7 significant digits: d.dddddd x 10^exponent,
// trailing zeros removed from `digits`.
struct Rounded {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// NaN and zeros have no digits; infinities stand in for the largest float.
bool Prepare(float value, float& finite) {
    if (std::isnan(value) || value == 0.0f) return false;
    finite = std::isinf(value) ? std::copysign(std::numeric_limits<float>::max(), value) : value;
    return true;
}

Rounded RoundTo7(float value) {
    // A float's exact decimal expansion has at most 112 significant digits, so this
    // precision prints it exactly and the rounding below sees the true value.
    constexpr int kExactPrecision = 120;
    char buffer[kExactPrecision + 16];
    const double exact = std::fabs(static_cast<double>(value));
    const auto result = NumberChars::ToChars(buffer, buffer + sizeof buffer, exact, std::chars_format::scientific,
                                      kExactPrecision);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');

    Rounded r;
    r.negative = value < 0;
    r.digits.reserve(kDigits + 1);
    r.digits.push_back(text[0]);
    r.digits.append(text.substr(2, kDigits - 1));  // skip the point after the first digit
    NumberChars::FromChars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), r.exponent);

    if (text[2 + kDigits - 1] >= '5') {  // the 8th digit decides
        int i = kDigits - 1;
        while (i >= 0 && r.digits[static_cast<std::size_t>(i)] == '9') r.digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++r.digits[static_cast<std::size_t>(i)];
        } else {
            r.digits.insert(r.digits.begin(), '1');  // 9999999.5 -> 1.000000 x 10^7
            r.digits.pop_back();
            ++r.exponent;
        }
    }
    while (r.digits.size() > 1 && r.digits.back() == '0') r.digits.pop_back();
    return r;
}

// The exponent places the point: digits "15" give "0.0015" for exponent -3, "1.5" for 0 and "1500"
// for 3.
std::string PlainText(const Rounded& r) {
    std::string out;
    if (r.negative) out.push_back('-');
    const int digitCount = static_cast<int>(r.digits.size());
    if (r.exponent < 0) {
        out.append("0.");
        out.append(static_cast<std::size_t>(-r.exponent - 1), '0');
        out.append(r.digits);
    } else if (r.exponent + 1 >= digitCount) {
        out.append(r.digits);
        out.append(static_cast<std::size_t>(r.exponent + 1 - digitCount), '0');
    } else {
        const auto intLen = static_cast<std::size_t>(r.exponent + 1);
        out.append(r.digits, 0, intLen);
        out.push_back('.');
        out.append(r.digits, intLen);
    }
    return out;
}

std::string ExponentText(const Rounded& r) {
    std::string out;
    if (r.negative) out.push_back('-');
    out.push_back(r.digits[0]);
    if (r.digits.size() > 1) {
        out.push_back('.');
        out.append(r.digits, 1);
    }
    out.push_back('E');
    out.push_back(r.exponent < 0 ? '-' : '+');
    const int magnitude = r.exponent < 0 ? -r.exponent : r.exponent;
    if (magnitude < 10) out.push_back('0');
    out.append(std::to_string(magnitude));
    return out;
}

}  // namespace

std::string Fixed(float value) {
    float finite = 0;
    if (!Prepare(value, finite)) return "0";
    return PlainText(RoundTo7(finite));
}

std::string Exact(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // Shortest round trip in fixed form: at most 39 integer digits plus 45 decimals.
    char buffer[128];
    const auto result = NumberChars::ToChars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

std::string Short(float value) {
    float finite = 0;
    if (!Prepare(value, finite)) return "0";
    const Rounded r = RoundTo7(finite);
    // Tests the exponent after rounding, so a carry into the next power of ten counts. 1234567 has
    // exponent 6 and stays plain, 15000000 has 7 and becomes "1.5E+07".
    return r.exponent >= kDigits || r.exponent < -4 ? ExponentText(r) : PlainText(r);
}

std::optional<float> Parse(std::string_view text) {
    float value = 0;
    const char* end = text.data() + text.size();
    const auto result = NumberChars::FromChars(text.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

}  // namespace FloatText
