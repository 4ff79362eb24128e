/*
 * Runs the shared number cases under GoogleTest and, where the standard library offers
 * floating-point to_chars, compares the portable version with it on random values. The random test
 * makes a double and a float from the same bits, writes them through both implementations in
 * several forms, and reads the shortest double back.
 */
#include "engine/core/NumberCharsCases.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

TEST(NumberChars, WritesAndReadsTheTableOfCases) {
    for (const std::string& failure : NumberCharsCases::Failures()) ADD_FAILURE() << failure;
}

#if defined(__cpp_lib_to_chars)
// The stand-in against the library over values of every magnitude, as random bit patterns:
// the same text for the shortest form and for the precisions the game writes, and the same
// value read back.
TEST(NumberChars, StandInMatchesTheLibraryOnRandomValues) {
    // A fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937_64 random(20240611);
    int mismatches = 0;
    // Ten mismatches end the loop, to keep a broken build from flooding the log.
    for (int i = 0; i < 200000 && mismatches < 10; ++i) {
        const std::uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        float f;
        const auto low = static_cast<std::uint32_t>(bits);
        std::memcpy(&f, &low, sizeof f);
        // Random bits also form infinities and NaNs. A NaN would fail the read-back below, as it
        // equals nothing.
        if (!std::isfinite(d) || !std::isfinite(f)) continue;
        // Fixed form is long for extreme doubles: 1e-300 alone takes 302 characters.
        char a[1200], b[1200];
        // Returns a copy of the library's text, so the shortest form outlives the later writes
        // into the same buffers.
        auto check = [&](std::to_chars_result x, std::to_chars_result y, const char* what) {
            const std::string sx(a, x.ptr), sy(b, y.ptr);
            if (sx != sy) {
                ++mismatches;
                ADD_FAILURE() << what << ": library \"" << sx << "\", stand-in \"" << sy << "\"";
            }
            return sx;
        };
        const std::string shortest = check(std::to_chars(a, a + sizeof a, d),
                                           NumberChars::Portable::ToChars(b, b + sizeof b, d), "double");
        check(std::to_chars(a, a + sizeof a, f), NumberChars::Portable::ToChars(b, b + sizeof b, f), "float");
        // Without a precision, fixed still gives the shortest digits that read back, only without
        // an exponent.
        check(std::to_chars(a, a + sizeof a, d, std::chars_format::fixed),
              NumberChars::Portable::ToChars(b, b + sizeof b, d, std::chars_format::fixed), "shortest fixed double");
        check(std::to_chars(a, a + sizeof a, f, std::chars_format::fixed),
              NumberChars::Portable::ToChars(b, b + sizeof b, f, std::chars_format::fixed), "shortest fixed float");
        check(std::to_chars(a, a + sizeof a, d, std::chars_format::general, 15),
              NumberChars::Portable::ToChars(b, b + sizeof b, d, std::chars_format::general, 15), "%.15g");
        check(std::to_chars(a, a + sizeof a, f, std::chars_format::scientific, 8),
              NumberChars::Portable::ToChars(b, b + sizeof b, f, std::chars_format::scientific, 8), "%.8e");
        double back = 0;
        NumberChars::Portable::FromChars(shortest.data(), shortest.data() + shortest.size(), back,
                                         std::chars_format::general);
        if (back != d) {
            ++mismatches;
            ADD_FAILURE() << "read back " << shortest;
        }
    }
}
#endif
