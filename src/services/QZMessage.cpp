#include "services/QZMessage.h"

#include "engine/crypto/Crypto.h"

#include <cmath>

namespace {

// Digits only: an empty text, a sign or a point makes the caller quote the value. Eighteen digits
// still fit a signed 64-bit integer.
bool IsPlainNumber(std::string_view text) {
    if (text.empty() || text.size() > 18) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Length of the valid UTF-8 sequence starting at `i`, or 0 when it is not valid.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    unsigned min = 0;
    unsigned cp = 0;
    // C0, C1 and F5 upward cannot start a valid sequence. `min` is the smallest code point that
    // needs this length. E2 82 AC, for example, starts with cp = 2 and grows to 0x82, then 0x20AC,
    // which is above 0x800 and accepted.
    if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1F; min = 0x80; }
    else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0F; min = 0x800; }
    else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07; min = 0x10000; }
    else return 0;
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800), surrogate halves and values
    // beyond Unicode.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

std::string QZMessage::JsonString(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t len = Utf8SequenceLength(text, i);
            if (len == 0) {
                out += "\xEF\xBF\xBD";  // U+FFFD
                // Only one byte is skipped, so a valid character right after a broken lead byte is
                // still kept.
                ++i;
            } else {
                out.append(text.substr(i, len));
                i += len;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '+': out += "\\u002b"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    out += "\\u00";
                    out.push_back(kHex[c >> 4]);
                    out.push_back(kHex[c & 0xF]);
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
        ++i;
    }
    out.push_back('"');
    return out;
}

std::string QZMessage::Build(const Fields& f) {
    std::string m;
    m.reserve(256);
    m += "{\"app\":" + JsonString(f.app);
    m += ",\"client\":\"Android\"";
    m += ",\"uid\":" + JsonString(f.uid);
    m += ",\"ver\":" + JsonString(f.ver);
    m += ",\"confVersion\":" + (IsPlainNumber(f.confVersion) ? f.confVersion : JsonString(f.confVersion));
    m += ",\"fbid\":null";
    m += ",\"events\":[{\"action\":" + JsonString(f.action);
    m += ",\"level\":" + std::to_string(f.level);
    // The time goes out as a quoted string, while the level above is a bare number.
    m += ",\"time\":" + JsonString(std::to_string(f.time));
    for (std::size_t i = 0; i < f.values.size(); ++i) {
        m += ",\"v" + std::to_string(i + 1) + "\":" + JsonString(f.values[i]);
    }
    m += "}]}";
    return m;
}

std::string QZMessage::Sign(std::string_view text, std::string_view key) {
    std::string data;
    data.reserve(text.size() + key.size());
    data.append(text);
    data.append(key);
    return Crypto::Hex(Crypto::Md5(data));
}

// Halves round away from zero: 1.5 becomes 2.
std::int64_t QZMessage::RoundedUnixSeconds(double unixSeconds) {
    return static_cast<std::int64_t>(std::llround(unixSeconds));
}
