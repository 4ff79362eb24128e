#pragma once
// std::to_chars / std::from_chars for every build and every arithmetic type. Integers go
// to the library everywhere. Floating point is the
// reason for this header: where the C++ library
// has them (the desktop's) these forward to it; where it lacks them (the web toolchain's
// libc++) the portable versions below stand in, built on the C library's correctly rounded
// printf and strtod. Saves, the JSON writer, tables and the tracker depend on these texts,
// so the portable versions are held to the library's output by a table of cases that both
// builds run.
#include <charconv>
#include <type_traits>

namespace NumberChars {

template <typename T>
    requires std::is_integral_v<T>
std::to_chars_result ToChars(char* first, char* last, T value, int base = 10) {
    return std::to_chars(first, last, value, base);
}
template <typename T>
    requires std::is_integral_v<T>
std::from_chars_result FromChars(const char* first, const char* last, T& value, int base = 10) {
    return std::from_chars(first, last, value, base);
}

// Shortest text that reads back to the same value, fixed or scientific, whichever is
// shorter (fixed on a tie), as std::to_chars(first, last, value).
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value);
// The shortest text in `format` that reads back to the same value, as
// std::to_chars(first, last, value, format). The stand-in offers the fixed format only.
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format);
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format);
// With a format and a precision, as printf's %f, %e and %g.
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision);
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format, int precision);
// Plain decimal text (no leading "+", no space, no "0x"), as std::from_chars.
std::from_chars_result FromChars(const char* first, const char* last, double& value,
                                 std::chars_format format = std::chars_format::general);
std::from_chars_result FromChars(const char* first, const char* last, float& value,
                                 std::chars_format format = std::chars_format::general);

// The stand-ins themselves, on every build, so the desktop's tests compare them with the
// library. Hexadecimal formats are not offered (nothing uses them): they answer
// std::errc::invalid_argument.
namespace Portable {
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format);
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format);
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision);
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format, int precision);
std::from_chars_result FromChars(const char* first, const char* last, double& value, std::chars_format format);
std::from_chars_result FromChars(const char* first, const char* last, float& value, std::chars_format format);
}  // namespace Portable

}  // namespace NumberChars
