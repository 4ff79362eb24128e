/*
 * Converts floating-point numbers to and from text with the interface of std::to_chars and
 * std::from_chars. Where the standard library has the floating-point versions, the outer functions
 * call them; elsewhere they forward to Portable, which is built on printf and strtod. Portable is
 * compiled either way. Its writing side goes through Shortest, ShortestFixed or Printf, which all
 * end in Put, and its reading side finds the end of the number with NumberEnd before Parse
 * converts it.
 */
#include "engine/core/NumberChars.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

// libstdc++ and MSVC announce floating-point charconv with this macro; libc++ 13 lacks it.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define PAWLOR_LIBRARY_FLOAT_CHARS 1
#else
#define PAWLOR_LIBRARY_FLOAT_CHARS 0
#endif

namespace NumberChars {
namespace Portable {
namespace {

// Writes all or nothing, without a terminating zero. When the text does not fit it returns last
// with value_too_large, as std::to_chars does.
std::to_chars_result Put(char* first, char* last, const char* text, std::size_t length) {
    if (static_cast<std::size_t>(last - first) < length) return {last, std::errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, std::errc{}};
}

// inf, -inf, nan and -nan, as the library writes them; true when `value` is one.
bool NonFinite(double value, char* first, char* last, std::to_chars_result& result) {
    if (std::isfinite(value)) return false;
    // signbit, because a comparison with 0 cannot tell the sign of a nan.
    const bool negative = std::signbit(value);
    const char* text = std::isinf(value) ? (negative ? "-inf" : "inf") : (negative ? "-nan" : "nan");
    result = Put(first, last, text, std::strlen(text));
    return true;
}

// Reads the text in the value's own type. "0.1" read as a float equals 0.1f, but read as a double
// it does not, and floats would get needlessly long texts.
template <typename T>
bool ReadsBack(const char* text, T value) {
    if constexpr (std::is_same_v<T, float>) return std::strtof(text, nullptr) == value;
    else return std::strtod(text, nullptr) == value;
}

// The shortest digits that read back to `value` (positive, finite, not zero) and the
// decimal exponent of the first: value ≈ d.ddd × 10^exponent. printf rounds correctly, so
// the first precision that reads back gives the nearest text of that length.
template <typename T>
void ShortestDigits(T value, std::string& digits, int& exponent) {
    // 17 for double and 9 for float: that many digits identify every value, so the last round
    // needs no check.
    constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
    char buffer[64];
    for (int n = 1; n <= kMaxDigits; ++n) {
        // One digit stands before the point, so n - 1 decimals make n significant digits. For
        // 1500, n = 1 gives "2e+03", which fails, and n = 2 gives "1.5e+03", which reads back.
        std::snprintf(buffer, sizeof buffer, "%.*e", n - 1, static_cast<double>(value));
        if (n == kMaxDigits || ReadsBack(buffer, value)) break;
    }
    const char* e = std::strchr(buffer, 'e');
    digits.clear();
    for (const char* p = buffer; p < e; ++p) {
        if (*p != '.') digits.push_back(*p);
    }
    // atoi takes the sign and leading zeros, so "e-05" gives -5.
    exponent = std::atoi(e + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// Builds the fixed and the scientific text and keeps the shorter one. 1000 stays "1000" because
// "1e+03" is longer, while 100000 becomes "1e+05".
template <typename T>
std::to_chars_result Shortest(char* first, char* last, T value) {
    std::to_chars_result result;
    if (NonFinite(value, first, last, result)) return result;
    std::string out;
    // signbit also catches negative zero, which is written "-0". The digits below are then taken
    // from the absolute value.
    if (std::signbit(value)) out.push_back('-');
    if (value == 0) {
        out.push_back('0');
        return Put(first, last, out.data(), out.size());
    }
    std::string digits;
    int exponent = 0;
    ShortestDigits(std::fabs(value), digits, exponent);
    const int n = static_cast<int>(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (n > 1) scientific += "." + digits.substr(1);
    char exp[8];
    // At least two exponent digits, as printf writes them; three-digit ones such as "e+308" still
    // fit the buffer.
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += exp;

    std::string fixed;
    // With digits "15" and exponent 3 the value is 1500: no digit falls behind the point.
    if (exponent >= n - 1) {
        // A whole number: the exact digits, which are as long as the shortest ones padded
        // with zeros and nearer (the library picks the nearest text of the shortest length).
        char buffer[400];
        // The largest double has 309 digits before the point, so 400 bytes are enough.
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(std::fabs(value)));
        fixed = buffer;
    } else if (exponent >= 0) {
        // Digits "125" with exponent 1 split after two digits, giving "12.5".
        fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                digits.substr(static_cast<std::size_t>(exponent + 1));
    } else {
        // Digits "25" with exponent -3 need two zeros after the point, giving "0.0025".
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    // A tie goes to the fixed text: 10000 and 1e+04 are both five characters, and "10000" is
    // written.
    out += fixed.size() <= scientific.size() ? fixed : scientific;
    return Put(first, last, out.data(), out.size());
}

// Formats with an explicit precision through printf. It measures the text first, since a fixed
// text of a large value or high precision has no small bound, then prints into a string of that
// size.
std::to_chars_result Printf(char* first, char* last, double value, std::chars_format format, int precision) {
    std::to_chars_result result;
    if (NonFinite(value, first, last, result)) return result;
    const char* pattern = nullptr;
    switch (format) {
        case std::chars_format::fixed: pattern = "%.*f"; break;
        case std::chars_format::scientific: pattern = "%.*e"; break;
        case std::chars_format::general: pattern = "%.*g"; break;
        // Hex, and any other format value, is refused with nothing written.
        default: return {first, std::errc::invalid_argument};
    }
    // 6 is also what printf uses when the precision is negative.
    if (precision < 0) precision = 6;
    const int length = std::snprintf(nullptr, 0, pattern, precision, value);
    if (length < 0) return {first, std::errc::invalid_argument};
    // The extra byte takes the terminating zero of snprintf, which Put then leaves out.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, precision, value);
    return Put(first, last, text.data(), static_cast<std::size_t>(length));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Setting bit 0x20 turns ASCII capitals into small letters, so `word` must be given in small
// letters. The check against last comes before each read, so a short input simply fails to match.
bool MatchWord(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p) {
        if (p == last || (*p | 0x20) != *word) return false;
    }
    return true;
}

// The end of the longest prefix of [first, last) that from_chars takes as a number in
// `format`; `first` when there is none.
const char* NumberEnd(const char* first, const char* last, std::chars_format format) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // The long word is tried first; otherwise "infinity" would end after "inf".
    if (MatchWord(p, last, "infinity")) return p + 8;
    if (MatchWord(p, last, "inf")) return p + 3;
    if (MatchWord(p, last, "nan")) {
        p += 3;
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (IsDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_')) ++q;
            // The bracketed part counts only when it is closed: "nan(12)" is taken whole, but
            // "nan(12" ends after "nan".
            if (q != last && *q == ')') return q + 1;
        }
        return p;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" are numbers while
    // "." and "-" are not.
    int mantissaDigits = 0;
    while (p != last && IsDigit(*p)) ++p, ++mantissaDigits;
    if (p != last && *p == '.') {
        ++p;
        while (p != last && IsDigit(*p)) ++p, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return first;
    // In fixed format "1e5" ends after the "1"; in scientific format a number without an exponent
    // is no number at all.
    const bool exponentAllowed = format != std::chars_format::fixed;
    const bool exponentRequired = format == std::chars_format::scientific;
    if (exponentAllowed && p != last && (*p == 'e' || *p == 'E')) {
        // A separate pointer looks ahead, so an "e" without digits is left unread: in general
        // format "1e+" ends after the "1".
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && IsDigit(*q)) {
            while (q != last && IsDigit(*q)) ++q;
            return q;
        }
    }
    return exponentRequired ? first : p;
}

template <typename T>
std::from_chars_result Parse(const char* first, const char* last, T& value, std::chars_format format) {
    if (format == std::chars_format::hex) return {first, std::errc::invalid_argument};
    const char* end = NumberEnd(first, last, format);
    if (end == first) return {first, std::errc::invalid_argument};
    // strtod needs a terminating zero, which the caller's range may lack. Handing it only the
    // accepted prefix also keeps it from taking forms NumberEnd rules out, such as the hexadecimal
    // "0x10", of which just the "0" is passed on.
    const std::string text(first, end);
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // be mistaken for a new one.
    errno = 0;
    T parsed;
    if constexpr (std::is_same_v<T, float>) parsed = std::strtof(text.c_str(), nullptr);
    else parsed = std::strtod(text.c_str(), nullptr);
    // Too large, or so small that nothing but zero is left: the value stays as it was.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {end, std::errc::result_out_of_range};
    // Tiny subnormal results may set ERANGE too, but they are neither infinite nor zero and are
    // kept.
    value = parsed;
    return {end, std::errc{}};
}

// Shortest fixed text: as many decimals as the shortest round-trip digits need, printed by
// printf (correctly rounded, so the same digits); an integral value prints whole, as the
// library prints it.
template <typename T>
std::to_chars_result ShortestFixed(char* first, char* last, T value) {
    std::to_chars_result result;
    if (NonFinite(static_cast<double>(value), first, last, result)) return result;
    // Ample for either form: Shortest never returns a text longer than the scientific one, which
    // has at most 17 digits plus sign, point and exponent.
    char digits[64];
    const auto shortest = Shortest(digits, digits + sizeof digits, value);
    if (shortest.ec != std::errc{}) return {first, shortest.ec};
    const std::string text(digits, shortest.ptr);
    const std::size_t e = text.find('e');
    // Without an "e", find returns npos and the mantissa is the whole text.
    const std::string mantissa = text.substr(0, e);
    const std::size_t point = mantissa.find('.');
    long decimals = point == std::string::npos ? 0 : static_cast<long>(mantissa.size() - point - 1);
    // A negative exponent adds decimals and a positive one removes them. "1.5e-07" has 1 + 7 = 8
    // and prints as 0.00000015; "1e+22" gives -22, which is raised to 0 below.
    if (e != std::string::npos) decimals -= std::strtol(text.c_str() + e + 1, nullptr, 10);
    return Printf(first, last, static_cast<double>(value), std::chars_format::fixed, static_cast<int>(std::max(0L, decimals)));
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format) {
    // Without a precision, Portable offers only the fixed format here; the others are refused and
    // nothing is written.
    if (format != std::chars_format::fixed) return {first, std::errc::invalid_argument};
    return ShortestFixed(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format) {
    if (format != std::chars_format::fixed) return {first, std::errc::invalid_argument};
    return ShortestFixed(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, double value) { return Shortest(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, float value) { return Shortest(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    return Printf(first, last, value, format, precision);
}
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format, int precision) {
    // Widening a float to double is exact, so the digits printed are those of the float itself.
    return Printf(first, last, static_cast<double>(value), format, precision);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value, std::chars_format format) {
    return Parse(first, last, value, format);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value, std::chars_format format) {
    return Parse(first, last, value, format);
}

}  // namespace Portable

#if PAWLOR_LIBRARY_FLOAT_CHARS
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format) {
    return std::to_chars(first, last, value, format);
}
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format) {
    return std::to_chars(first, last, value, format);
}
std::to_chars_result ToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    return std::to_chars(first, last, value, format, precision);
}
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format, int precision) {
    return std::to_chars(first, last, value, format, precision);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value, std::chars_format format) {
    return std::from_chars(first, last, value, format);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value, std::chars_format format) {
    return std::from_chars(first, last, value, format);
}
#else
// The same signatures as the branch above, so callers compile unchanged whichever one is chosen.
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format) {
    return Portable::ToChars(first, last, value, format);
}
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format) {
    return Portable::ToChars(first, last, value, format);
}
std::to_chars_result ToChars(char* first, char* last, double value) { return Portable::ToChars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, float value) { return Portable::ToChars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    return Portable::ToChars(first, last, value, format, precision);
}
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format, int precision) {
    return Portable::ToChars(first, last, value, format, precision);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value, std::chars_format format) {
    return Portable::FromChars(first, last, value, format);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value, std::chars_format format) {
    return Portable::FromChars(first, last, value, format);
}
#endif

}  // namespace NumberChars
