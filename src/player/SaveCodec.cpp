/*
 * Turns record text into its stored form and back. Encode scrambles a copy of the bytes, enciphers
 * it and writes Base64; Decode undoes these steps in reverse order and then checks that UTF-8 text
 * came out. Both ask CipherProblem about the key and vector before doing any work, and the
 * SaveError in the result tells which step failed.
 */
#include "player/SaveCodec.h"

#include "engine/core/Utf8.h"
#include "engine/crypto/Crypto.h"

#include <fmt/format.h>

#include <cctype>

namespace {

constexpr std::size_t kKeyLength = 24;
constexpr std::size_t kIvLength = 8;

// Triple-DES CBC with PKCS #7 over `input`; nullopt when the cipher refuses (for
// deciphering: wrong key or vector, or cipher text that is not whole blocks).
std::optional<std::string> RunCipher(const SaveCipher& cipher, std::string_view input, bool encrypt) {
    return Crypto::TripleDesCbc(cipher.key, cipher.iv, input, encrypt);
}

}  // namespace

// The settings are taken unchecked; a wrong length shows up as BadCipherSettings when Encode or
// Decode is called.
SaveCodec::SaveCodec(SaveCipher cipher) : m_cipher(std::move(cipher)) {}

std::optional<std::string> SaveCodec::CipherProblem() const {
    // The lengths say enough to mend the setting and nothing of the secret itself.
    const auto wrongLength = [](const char* what, std::size_t want, std::size_t has) {
        return fmt::format("{} must be {} characters long, not {}", what, want, has);
    };
    // When both lengths are wrong, the key is the one reported.
    if (m_cipher.key.size() != kKeyLength) return wrongLength("the save key (save.key)", kKeyLength, m_cipher.key.size());
    if (m_cipher.iv.size() != kIvLength) return wrongLength("the save vector (save.iv)", kIvLength, m_cipher.iv.size());
    return std::nullopt;
}

SaveResult<std::string> SaveCodec::Encode(std::string_view json) const {
    if (auto problem = CipherProblem()) return SaveResult<std::string>::Failure(SaveError::BadCipherSettings, *problem);
    // Scramble works in place, so the caller's text is copied first.
    std::string bytes(json);
    Scramble(bytes);
    auto enciphered = RunCipher(m_cipher, bytes, true);
    if (!enciphered) {
        return SaveResult<std::string>::Failure(SaveError::BadCipherSettings, "the record cannot be enciphered");
    }
    return SaveResult<std::string>::Success(ToBase64(*enciphered));
}

SaveResult<std::string> SaveCodec::Decode(std::string_view base64) const {
    if (auto problem = CipherProblem()) return SaveResult<std::string>::Failure(SaveError::BadCipherSettings, *problem);
    auto enciphered = FromBase64(base64);
    if (!enciphered) return SaveResult<std::string>::Failure(SaveError::NotBase64, "the saved text is not Base64");
    auto bytes = RunCipher(m_cipher, *enciphered, false);
    if (!bytes) {
        return SaveResult<std::string>::Failure(
            SaveError::CannotDecipher, "the saved text cannot be deciphered (damaged, or another key or vector)");
    }
    // Must follow the deciphering, because Encode scrambles before it enciphers.
    Scramble(*bytes);
    // A wrong key can leave valid padding by chance and pass the cipher step; the resulting bytes
    // are then likely to be caught here.
    if (!Utf8::IsValid(*bytes)) {
        return SaveResult<std::string>::Failure(SaveError::NotUtf8, "the deciphered record is not UTF-8 text");
    }
    return SaveResult<std::string>::Success(std::move(*bytes));
}

void SaveCodec::Scramble(std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // At position 0 the byte 0x41 becomes 0x41 ^ 0x5A = 0x1B, and a second pass turns 0x1B
        // back into 0x41. The position decides the constant, so the bytes must start at the same
        // offset both times.
        bytes[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) ^ (i % 2 == 0 ? kScrambleEven : kScrambleOdd));
    }
}

std::string SaveCodec::ToBase64(std::string_view bytes) { return Crypto::Base64Encode(bytes); }

std::optional<std::string> SaveCodec::FromBase64(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
        // The cast keeps bytes above 0x7F from reaching isspace as negative values, which would be
        // undefined.
        if (!std::isspace(static_cast<unsigned char>(c))) compact += c;
    }
    // Padded Base64 comes in groups of four characters, so 8 pass and 7 are refused. Empty text is
    // refused too: with PKCS #7 even an empty record enciphers to one whole block.
    if (compact.empty() || compact.size() % 4 != 0) return std::nullopt;
    return Crypto::Base64Decode(compact);
}
