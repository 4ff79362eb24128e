/*
 * Compares the cipher, digest and Base64 functions of Crypto with fixed answers. Inputs are turned
 * from hexadecimal into bytes, and cipher and digest results go back to hexadecimal, so that
 * messages stay readable. Refusals are checked as well: bad cipher texts, wrong key or vector
 * lengths and malformed Base64 must give no value. An empty list means that every check held.
 */
#pragma once
// Runs CryptoVectors against the build's Crypto backend; each failure is one line.
#include "engine/crypto/Crypto.h"
#include "engine/crypto/CryptoVectors.h"

#include <string>
#include <vector>

namespace CryptoChecks {

// Reads lowercase digits in pairs: "61" gives 6 * 16 + 1 = 97. An odd last digit is dropped.
inline std::string FromHex(const char* hex) {
    std::string out;
    for (const char* p = hex; p[0] && p[1]; p += 2) {
        auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
        out.push_back(static_cast<char>(nibble(p[0]) * 16 + nibble(p[1])));
    }
    return out;
}

inline std::vector<std::string> Failures() {
    using namespace CryptoVectors;
    std::vector<std::string> failures;
    for (const Cipher& c : kCiphers) {
        const std::string key = FromHex(c.keyHex), iv = FromHex(c.ivHex);
        const auto enciphered = Crypto::TripleDesCbc(key, iv, FromHex(c.plainHex), true);
        if (!enciphered || Crypto::Hex(*enciphered) != c.cipherHex) {
            failures.push_back(std::string("3DES encipher ") + c.plainHex + " gave " +
                               (enciphered ? Crypto::Hex(*enciphered) : "nothing"));
        }
        // Starts from the table's cipher text and not from the result above, so the two directions
        // fail independently.
        const auto deciphered = Crypto::TripleDesCbc(key, iv, FromHex(c.cipherHex), false);
        if (!deciphered || Crypto::Hex(*deciphered) != c.plainHex) {
            failures.push_back(std::string("3DES decipher ") + c.cipherHex + " gave " +
                               (deciphered ? Crypto::Hex(*deciphered) : "nothing"));
        }
    }
    // The texts below are meant for the first case's key and vector.
    const std::string key = FromHex(kCiphers[0].keyHex), iv = FromHex(kCiphers[0].ivHex);
    for (const char* hex : kUndecipherableHex) {
        if (Crypto::TripleDesCbc(key, iv, FromHex(hex), false)) failures.push_back(std::string("3DES deciphered ") + hex);
    }
    // Dropping one character leaves 23 of 24 key bytes, and below 7 of 8 vector bytes.
    if (Crypto::TripleDesCbc(key.substr(1), iv, "x", true)) failures.push_back("3DES took a 23-byte key");
    if (Crypto::TripleDesCbc(key, iv.substr(1), "x", true)) failures.push_back("3DES took a 7-byte vector");
    for (const Digest& d : kDigests) {
        const std::string input = FromHex(d.inputHex);
        if (Crypto::Hex(Crypto::Md5(input)) != d.md5) failures.push_back(std::string("MD5 of ") + d.inputHex);
        if (Crypto::Hex(Crypto::Sha256(input)) != d.sha256) failures.push_back(std::string("SHA-256 of ") + d.inputHex);
    }
    for (const Base64& b : kBase64) {
        const std::string bytes = FromHex(b.bytesHex);
        if (Crypto::Base64Encode(bytes) != b.text) failures.push_back(std::string("Base64 of ") + b.bytesHex);
        const auto decoded = Crypto::Base64Decode(b.text);
        // Empty text must decode to an empty string, which differs from no value.
        if (!decoded || *decoded != bytes) failures.push_back(std::string("Base64 decode of \"") + b.text + "\"");
    }
    for (const char* text : kNotBase64) {
        if (Crypto::Base64Decode(text)) failures.push_back(std::string("Base64 decoded \"") + text + "\"");
    }
    return failures;
}

}  // namespace CryptoChecks
