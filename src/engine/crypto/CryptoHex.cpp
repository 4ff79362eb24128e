/*
 * Writes each byte as two lower-case hexadecimal digits, high half first, without needing either
 * cipher library.
 */
#include "engine/crypto/Crypto.h"

std::string Crypto::Hex(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (char c : bytes) {
        // A negative char would shift to a negative index into kHex.
        const auto b = static_cast<unsigned char>(c);
        hex.push_back(kHex[b >> 4]);
        hex.push_back(kHex[b & 0xF]);
    }
    return hex;
}
