/*
 * Turns the bytes of a resource version file into key and version pairs and back. Read walks the
 * input with a Reader, which checks the remaining length before it moves its position, and stops
 * at the first problem with a message in error. Pairs are gathered in a local list, so out changes
 * only on success. Write produces the same layout, with WriteString as the counterpart of
 * ReadString.
 */
#include "shell/ResVersionFile.h"

#include "engine/core/Utf8.h"

#include <cstdint>

namespace {

// Keeps a view, not a copy, so the bytes must outlive the reader. m_pos never passes the end,
// which is why the subtractions from size() cannot wrap.
class Reader {
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}

    bool ReadCount(std::uint32_t* count) {
        if (m_bytes.size() - m_pos < 4) return false;
        std::uint32_t value = 0;
        // The step through unsigned char stops a byte of 0x80 or more from being sign-extended
        // over the higher bits. The bytes 2C 01 00 00 give 0x2C + (1 << 8) = 300.
        for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(static_cast<unsigned char>(m_bytes[m_pos + i])) << (8 * i);
        m_pos += 4;
        *count = value;
        return true;
    }

    bool ReadString(std::string* out) {
        std::uint64_t length = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28 || m_pos >= m_bytes.size()) return false;  // at most five groups, as a 32-bit length has
            const auto byte = static_cast<unsigned char>(m_bytes[m_pos++]);
            // Low groups come first: AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300. Five groups can
            // hold 35 bits, so the sum needs the 64-bit type.
            length |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) break;
        }
        // Compared with what is left instead of adding to m_pos, so a huge length cannot overflow
        // the check.
        if (length > m_bytes.size() - m_pos) return false;
        *out = std::string(m_bytes.substr(m_pos, static_cast<std::size_t>(length)));
        m_pos += static_cast<std::size_t>(length);
        return true;
    }

    bool AtEnd() const { return m_pos == m_bytes.size(); }

private:
    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

void WriteString(std::string& out, const std::string& text) {
    std::uint64_t length = text.size();
    // The body runs at least once, so an empty text still writes its length as a single zero byte.
    do {
        unsigned char group = length & 0x7f;
        length >>= 7;
        if (length) group |= 0x80;
        out += static_cast<char>(group);
    } while (length);
    out += text;
}

}  // namespace

bool ResVersionFile::Read(std::string_view bytes, Pairs* out, std::string* error) {
    Reader reader(bytes);
    std::uint32_t count = 0;
    if (!reader.ReadCount(&count)) {
        *error = "shorter than its count";
        return false;
    }
    // Each pair takes at least two bytes: a larger count cannot be true.
    if (count > bytes.size() / 2) {
        *error = "count " + std::to_string(count) + " does not fit the file";
        return false;
    }
    Pairs pairs;
    pairs.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string key, version;
        if (!reader.ReadString(&key) || !reader.ReadString(&version)) {
            *error = "pair " + std::to_string(i + 1) + " of " + std::to_string(count) + " is cut off";
            return false;
        }
        if (!Utf8::IsValid(key) || !Utf8::IsValid(version)) {
            *error = "pair " + std::to_string(i + 1) + " is not UTF-8 text";
            return false;
        }
        pairs.emplace_back(std::move(key), std::move(version));
    }
    *out = std::move(pairs);
    return true;
}

std::string ResVersionFile::Write(const Pairs& pairs) {
    std::string out;
    const auto count = static_cast<std::uint32_t>(pairs.size());
    for (int i = 0; i < 4; ++i) out += static_cast<char>((count >> (8 * i)) & 0xff);
    for (const auto& [key, version] : pairs) {
        WriteString(out, key);
        WriteString(out, version);
    }
    return out;
}
