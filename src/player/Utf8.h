#pragma once
// Walking UTF-8 text one code point at a time.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

class Utf8 {
public:
    // The code point starting at text[i], moving i past it. A malformed or overlong
    // sequence or a surrogate gives nullopt and moves i by one byte.
    static std::optional<std::uint32_t> Next(std::string_view text, std::size_t& i);
    static bool IsValid(std::string_view text);
};
