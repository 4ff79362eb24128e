/*
 * Holds two tables of number cases and the code that runs them through NumberChars and through
 * NumberChars::Portable. Failures() formats each entry of kWritten with Write(), once per
 * implementation, then parses each entry of kRead twice. It depends on no test framework: a
 * mismatch becomes a line in the returned vector, and an empty vector means that all cases agreed.
 */
#pragma once
// Number texts as the desktop's C++ library writes and reads them (libstdc++'s to_chars
// and from_chars), the forms the game's saves, JSON, tables and tracker use. Both builds
// run them: tests/engine/core on the desktop (library and stand-in alike), tests/node in
// the web edition, where the stand-in does the work.
#include <charconv>
#include <string>
#include <vector>

#include "engine/core/NumberChars.h"

namespace NumberCharsCases {

// Shortest uses the overload without format and precision; the other three pass both on.
enum class Form { Shortest, Fixed, Scientific, General };

struct Written {
    // Float cases are kept as doubles too, which loses nothing, since a double holds each float
    // exactly. Write() narrows them again.
    double value;
    bool single;  // written as a float
    Form form;
    // Digits after the point for Fixed and Scientific, significant digits for General, and unused
    // for Shortest.
    int precision;
    const char* text;
};
// Shortest takes the plain form unless the exponent form has fewer characters: 0.001 ties with
// 1e-03 and stays plain, while 1e15 becomes 1e+15. Given a precision, the exact binary value is
// rounded, with ties to even: 2.675 is held slightly below itself and gives 2.67, 0.5 gives 0 and
// 1.5 gives 2. 9007199254740993 lies between two doubles and is already ...992 before it is
// written.
inline const Written kWritten[] = {
    {0.0, false, Form::Shortest, 0, "0"},
    {-0.0, false, Form::Shortest, 0, "-0"},
    {1.0, false, Form::Shortest, 0, "1"},
    {0.1, false, Form::Shortest, 0, "0.1"},
    {0.1f, true, Form::Shortest, 0, "0.1"},
    {1.0 / 3.0, false, Form::Shortest, 0, "0.3333333333333333"},
    {1.0f / 3.0f, true, Form::Shortest, 0, "0.33333334"},
    {123456.789, false, Form::Shortest, 0, "123456.789"},
    {1.5e-7, false, Form::Shortest, 0, "1.5e-07"},
    {0.001, false, Form::Shortest, 0, "0.001"},
    {1e-5, false, Form::Shortest, 0, "1e-05"},
    {1e20, false, Form::Shortest, 0, "1e+20"},
    {1e15, false, Form::Shortest, 0, "1e+15"},
    {123456789012.0, false, Form::Shortest, 0, "123456789012"},
    {9007199254740993.0, false, Form::Shortest, 0, "9007199254740992"},
    {16777216.0f, true, Form::Shortest, 0, "16777216"},
    {3.4028234663852886e38, true, Form::Shortest, 0, "3.4028235e+38"},
    {1.7976931348623157e308, false, Form::Shortest, 0, "1.7976931348623157e+308"},
    {5e-324, false, Form::Shortest, 0, "5e-324"},
    {-2.5, false, Form::Shortest, 0, "-2.5"},
    {0.3f, true, Form::Shortest, 0, "0.3"},
    {2.675, false, Form::Fixed, 2, "2.67"},
    {1.0 / 3.0, false, Form::Fixed, 6, "0.333333"},
    {1e21, false, Form::Fixed, 0, "1000000000000000000000"},
    {-0.0000004, false, Form::Fixed, 6, "-0.000000"},
    {0.5, false, Form::Fixed, 0, "0"},
    {1.5, false, Form::Fixed, 0, "2"},
    {123.456, false, Form::Scientific, 3, "1.235e+02"},
    {0.0, false, Form::Scientific, 2, "0.00e+00"},
    {1e-300, false, Form::Scientific, 0, "1e-300"},
    {0.1, false, Form::General, 15, "0.1"},
    {1.0 / 3.0, false, Form::General, 15, "0.333333333333333"},
    {123456789012345678.0, false, Form::General, 15, "1.23456789012346e+17"},
    {100.0, false, Form::General, 15, "100"},
    {0.0001, false, Form::General, 15, "0.0001"},
    {0.00001, false, Form::General, 15, "1e-05"},
};

struct Read {
    const char* text;
    bool single;
    std::chars_format format;
    // A value-initialised errc means success.
    std::errc error;
    // Zero when nothing could be parsed. A number out of range is still taken whole, so "1e999"
    // consumes 5.
    int consumed;  // characters taken
    double value;  // when read
};
// An unfinished exponent is left unread: "1e+" gives 1 and takes one character. The fixed format
// stops before an exponent, and the scientific one demands it. A leading plus or space is refused.
// Range depends on the type: 1e50 would fit a double but not a float.
inline const Read kRead[] = {
    {"0", false, std::chars_format::general, std::errc{}, 1, 0.0},
    {"1.25", false, std::chars_format::general, std::errc{}, 4, 1.25},
    {"-7.5e2", false, std::chars_format::general, std::errc{}, 6, -750.0},
    {"0.1", true, std::chars_format::general, std::errc{}, 3, 0.1f},
    {"3.4028235e+38", true, std::chars_format::general, std::errc{}, 13, 3.4028234663852886e38},
    {".5", false, std::chars_format::general, std::errc{}, 2, 0.5},
    {"5.", false, std::chars_format::general, std::errc{}, 2, 5.0},
    {"12abc", false, std::chars_format::general, std::errc{}, 2, 12.0},
    {"1e", false, std::chars_format::general, std::errc{}, 1, 1.0},
    {"1e+", false, std::chars_format::general, std::errc{}, 1, 1.0},
    {"2e3", false, std::chars_format::fixed, std::errc{}, 1, 2.0},
    {"2e3", false, std::chars_format::scientific, std::errc{}, 3, 2000.0},
    {"1.5E-3", false, std::chars_format::general, std::errc{}, 6, 0.0015},
    {"inf", false, std::chars_format::general, std::errc{}, 3, 1.0 / 0.0},
    {"-Infinity", false, std::chars_format::general, std::errc{}, 9, -1.0 / 0.0},
    {"+1", false, std::chars_format::general, std::errc::invalid_argument, 0, 0.0},
    {" 1", false, std::chars_format::general, std::errc::invalid_argument, 0, 0.0},
    {"", false, std::chars_format::general, std::errc::invalid_argument, 0, 0.0},
    {".", false, std::chars_format::general, std::errc::invalid_argument, 0, 0.0},
    {"-", false, std::chars_format::general, std::errc::invalid_argument, 0, 0.0},
    {"e5", false, std::chars_format::general, std::errc::invalid_argument, 0, 0.0},
    {"1.5", false, std::chars_format::scientific, std::errc::invalid_argument, 0, 0.0},
    {"1e999", false, std::chars_format::general, std::errc::result_out_of_range, 5, 0.0},
    {"1e50", true, std::chars_format::general, std::errc::result_out_of_range, 4, 0.0},
    {"1e-999", false, std::chars_format::general, std::errc::result_out_of_range, 6, 0.0},
};

// Writes a case with `write`: NumberChars::ToChars or NumberChars::Portable::ToChars.
template <typename Writer>
std::string Write(const Written& c, Writer write) {
    // to_chars writes no terminating null, so the end of the text comes from r.ptr.
    char buffer[512];
    std::to_chars_result r;
    // Shortest also lands on general here, but its calls below do not pass the format.
    const auto format = c.form == Form::Fixed        ? std::chars_format::fixed
                        : c.form == Form::Scientific ? std::chars_format::scientific
                                                     : std::chars_format::general;
    // Narrowing selects the float overload, which needs fewer digits: a third is 0.33333334 as a
    // float and 0.3333333333333333 as a double.
    if (c.single) {
        const float v = static_cast<float>(c.value);
        r = c.form == Form::Shortest ? write(buffer, buffer + sizeof buffer, v)
                                     : write(buffer, buffer + sizeof buffer, v, format, c.precision);
    } else {
        r = c.form == Form::Shortest ? write(buffer, buffer + sizeof buffer, c.value)
                                     : write(buffer, buffer + sizeof buffer, c.value, format, c.precision);
    }
    // No case expects this text, so a failed write always shows up as a mismatch.
    if (r.ec != std::errc{}) return "(error)";
    return std::string(buffer, r.ptr);
}

// A function object, because the name of an overloaded function cannot be deduced as a template
// argument. The overload is chosen at the call, from the arguments.
struct Both {
    template <typename... A>
    auto operator()(A... a) const { return NumberChars::ToChars(a...); }
};
// Calls the portable version directly, whichever implementation NumberChars::ToChars uses.
struct PortableOnly {
    template <typename... A>
    auto operator()(A... a) const { return NumberChars::Portable::ToChars(a...); }
};

// Every case through the build's NumberChars and through the stand-in; one line a failure.
inline std::vector<std::string> Failures() {
    std::vector<std::string> failures;
    for (const Written& c : kWritten) {
        for (const std::string& got : {Write(c, Both{}), Write(c, PortableOnly{})}) {
            if (got != c.text) failures.push_back("wrote \"" + got + "\" instead of \"" + c.text + "\"");
        }
    }
    for (const Read& c : kRead) {
        // r.ptr points into this string, so it has to live until the consumed count is worked out.
        const std::string text = c.text;
        for (int portable = 0; portable < 2; ++portable) {
            std::from_chars_result r;
            // A marker that no case reads as its value. from_chars leaves its target alone on an
            // error, and the check below relies on that.
            double got = -12345;
            if (c.single) {
                // The same marker, which a float holds exactly, so it still compares equal after
                // widening.
                float f = -12345;
                r = portable ? NumberChars::Portable::FromChars(text.data(), text.data() + text.size(), f, c.format)
                             : NumberChars::FromChars(text.data(), text.data() + text.size(), f, c.format);
                got = f;
            } else {
                r = portable ? NumberChars::Portable::FromChars(text.data(), text.data() + text.size(), got, c.format)
                             : NumberChars::FromChars(text.data(), text.data() + text.size(), got, c.format);
            }
            const int consumed = static_cast<int>(r.ptr - text.data());
            // Error code, length and value must all agree. For a failing case the marker must be
            // untouched, and the table's 0.0 is not looked at.
            const bool ok = r.ec == c.error && consumed == c.consumed &&
                            (c.error != std::errc{} ? got == -12345 : got == c.value);
            if (!ok) {
                failures.push_back(std::string(portable ? "stand-in " : "") + "read \"" + text + "\" as " +
                                   std::to_string(got) + " taking " + std::to_string(consumed) + " characters");
            }
        }
    }
    return failures;
}

}  // namespace NumberCharsCases
