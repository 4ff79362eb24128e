#pragma once
// The cipher, digests and Base64 the game needs (the save, the tracker's signature, the
// desktop store's receipts). Two backends give the same bytes: OpenSSL on the desktop,
// Mbed TLS in the web edition, where it builds a small fraction of OpenSSL's size.
#include <optional>
#include <string>
#include <string_view>

class Crypto {
public:
    static constexpr std::size_t kTripleDesKeyLength = 24;
    static constexpr std::size_t kTripleDesIvLength = 8;

    // Three-key Triple-DES in CBC mode with PKCS #7 padding. nullopt when the key is not 24
    // bytes or the vector not 8, and when deciphering input that is not whole blocks or
    // whose padding is wrong (damaged text, another key or vector).
    static std::optional<std::string> TripleDesCbc(std::string_view key, std::string_view iv, std::string_view input,
                                                   bool encrypt);
    static std::string Md5(std::string_view data);     // 16 raw bytes
    static std::string Sha256(std::string_view data);  // 32 raw bytes
    // Lower-case hexadecimal of raw bytes.
    static std::string Hex(std::string_view bytes);
    // Standard Base64 with "=" padding and no line breaks.
    static std::string Base64Encode(std::string_view bytes);
    // Decodes text of whole four-character groups of the standard alphabet, "=" only as
    // the last one or two characters; nullopt for anything else.
    static std::optional<std::string> Base64Decode(std::string_view text);
};
