#include "player/SaveCodec.h"

#include "engine/core/Utf8.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <cctype>
#include <memory>

namespace {

constexpr std::size_t kKeyLength = 24;
constexpr std::size_t kIvLength = 8;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }
unsigned char* Bytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

// Runs Triple-DES CBC with PKCS #7 over `input`; nullopt when OpenSSL refuses (for
// deciphering: wrong key or vector, or cipher text that is not whole blocks).
std::optional<std::string> RunCipher(const SaveCipher& cipher, std::string_view input, bool encrypt) {
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) return std::nullopt;
    if (EVP_CipherInit_ex(ctx.get(), EVP_des_ede3_cbc(), nullptr, Bytes(cipher.key), Bytes(cipher.iv),
                          encrypt ? 1 : 0) != 1) {
        return std::nullopt;
    }
    std::string output(input.size() + EVP_MAX_BLOCK_LENGTH, '\0');
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(ctx.get(), Bytes(output), &written, Bytes(input), static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), Bytes(output) + written, &finalWritten) != 1) {
        return std::nullopt;
    }
    output.resize(static_cast<std::size_t>(written + finalWritten));
    return output;
}

bool IsBase64Char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/';
}

}  // namespace

SaveCodec::SaveCodec(SaveCipher cipher) : m_cipher(std::move(cipher)) {}

std::optional<std::string> SaveCodec::CipherProblem() const {
    // The lengths say enough to mend the setting and nothing of the secret itself.
    const auto wrongLength = [](const char* what, std::size_t want, std::size_t has) {
        return fmt::format("{} must be {} characters long, not {}", what, want, has);
    };
    if (m_cipher.key.size() != kKeyLength) return wrongLength("the save key (save.key)", kKeyLength, m_cipher.key.size());
    if (m_cipher.iv.size() != kIvLength) return wrongLength("the save vector (save.iv)", kIvLength, m_cipher.iv.size());
    return std::nullopt;
}

SaveResult<std::string> SaveCodec::Encode(std::string_view json) const {
    if (auto problem = CipherProblem()) return SaveResult<std::string>::Failure(SaveError::BadCipherSettings, *problem);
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
    Scramble(*bytes);
    if (!Utf8::IsValid(*bytes)) {
        return SaveResult<std::string>::Failure(SaveError::NotUtf8, "the deciphered record is not UTF-8 text");
    }
    return SaveResult<std::string>::Success(std::move(*bytes));
}

void SaveCodec::Scramble(std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) ^ (i % 2 == 0 ? kScrambleEven : kScrambleOdd));
    }
}

std::string SaveCodec::ToBase64(std::string_view bytes) {
    // EVP_EncodeBlock writes no line breaks, unlike the BIO and EVP_Encode* paths.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(Bytes(text), Bytes(bytes), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::optional<std::string> SaveCodec::FromBase64(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c))) compact += c;
    }
    if (compact.empty() || compact.size() % 4 != 0) return std::nullopt;
    // EVP_DecodeBlock neither checks where "=" stands nor drops the bytes it stands for.
    std::size_t padding = 0;
    while (padding < 2 && compact[compact.size() - 1 - padding] == '=') ++padding;
    for (std::size_t i = 0; i < compact.size() - padding; ++i) {
        if (!IsBase64Char(compact[i])) return std::nullopt;
    }
    std::string bytes(compact.size() / 4 * 3, '\0');
    const int length = EVP_DecodeBlock(Bytes(bytes), Bytes(compact), static_cast<int>(compact.size()));
    if (length < 0) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(length) - padding);
    return bytes;
}

