/*
 * Decodes UTF-8 one character at a time and builds checking and repair on that single decoder.
 * Every failure in Next gives U+FFFD with length 1, while a genuine U+FFFD in the text has length
 * 3; IsValid and Sanitize tell the two apart by that length. Callers keep the position themselves,
 * and it must stay below the size of the text.
 */
#include "engine/core/Utf8.h"

namespace Utf8 {

char32_t Next(std::string_view s, std::size_t pos, std::size_t& length) {
    length = 1;
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) return b0;
    int extra = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; }
    else return U'\uFFFD';
    // The last continuation byte sits at pos + extra, so a sequence cut off by the end of the text
    // is turned away before it is read.
    if (pos + static_cast<std::size_t>(extra) >= s.size()) return U'\uFFFD';
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) return U'\uFFFD';
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past the last plane are not characters.
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return U'\uFFFD';
    length = static_cast<std::size_t>(extra) + 1;
    return cp;
}

bool IsValid(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = 1;
        if (Next(text, i, len) == U'\uFFFD' && len == 1) return false;
        i += len;
    }
    return true;
}

std::string Sanitize(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = 1;
        const char32_t cp = Next(text, i, len);
        if (cp == U'\uFFFD' && len == 1) {
            out += "\xEF\xBF\xBD";
        } else {
            out.append(text.substr(i, len));
        }
        i += len;
    }
    return out;
}

bool IsCjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FA1F) || (cp >= 0x3000 && cp <= 0x303F);
}

bool BreaksFreely(char32_t cp) { return IsCjk(cp); }

}  // namespace Utf8
