#pragma once
// UTF-8 reading for text layout and saves. Text comes from tables, saves and the console, so broken
// sequences are expected now and then: they read as U+FFFD instead of reaching the font
// library.
#include <cstddef>
#include <string>
#include <string_view>

namespace Utf8 {

// The code point at `pos` and its byte length (at least 1, so callers always advance).
char32_t Next(std::string_view text, std::size_t pos, std::size_t& length);
bool IsValid(std::string_view text);
// The text with every invalid sequence replaced by U+FFFD.
std::string Sanitize(std::string_view text);
bool IsCjk(char32_t cp);
// A line may break before or after this character without a space (CJK ideographs, kana).
bool BreaksFreely(char32_t cp);

}  // namespace Utf8
