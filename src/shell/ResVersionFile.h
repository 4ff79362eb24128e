#pragma once
// The resource version file: a 32-bit little-endian count, then that many (key, version)
// pairs, each string as its UTF-8 byte length in 7-bit groups (low group first, the high
// bit set on every group but the last) followed by the bytes. The reader trusts nothing:
// a count or a length that runs past the end, an over-long length prefix or a text that
// is not UTF-8 makes the whole file unreadable.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ResVersionFile {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    static bool Read(std::string_view bytes, Pairs* out, std::string* error);
    static std::string Write(const Pairs& pairs);
};
