#pragma once
// Scanning runs of ASCII digits, shared by the number parsers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace Digits {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether eight bytes are all ASCII digits (SWAR: no byte below '0' or above '9').
inline bool AreEight(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return (((v + 0x4646464646464646ULL) | (v - 0x3030303030303030ULL)) & 0x8080808080808080ULL) == 0;
}

// The index of the first non-digit at or after i.
inline std::size_t Skip(std::string_view text, std::size_t i) {
    while (i + 8 <= text.size() && AreEight(text.data() + i)) i += 8;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i;
}

}  // namespace Digits
