#include "player/SaveCodec.h"

#include "engine/core/Utf8.h"

#include <openssl/evp.h>

#include <cctype>
#include <memory>

namespace {

constexpr std::size_t kKeyLength = 24;
constexpr std::size_t kIvLength = 8;

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }
unsigned char* Bytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

// Fetching the cipher and setting up a context with its key schedule cost more than
// enciphering a record of a few kilobytes, and the game saves every few seconds with
// the same key. So each thread keeps the fetched cipher and, for the last key used, one
// context per direction; a call only sets the vector again.
class CipherContexts {
public:
    ~CipherContexts() {
        Drop();
        EVP_CIPHER_free(m_cipher);
    }

    // A context ready to run over a new input, or null when OpenSSL refuses.
    EVP_CIPHER_CTX* Ready(const SaveCipher& cipher, bool encrypt) {
        if (!m_cipher) m_cipher = EVP_CIPHER_fetch(nullptr, "DES-EDE3-CBC", nullptr);
        if (!m_cipher) return nullptr;
        if (cipher.key != m_key) {
            Drop();
            m_key = cipher.key;
        }
        EVP_CIPHER_CTX*& ctx = m_contexts[encrypt ? 1 : 0];
        const bool fresh = ctx == nullptr;
        if (fresh) ctx = EVP_CIPHER_CTX_new();
        if (!ctx) return nullptr;
        // A context set up before keeps its key schedule: only the vector is set again.
        const int ok = fresh ? EVP_CipherInit_ex(ctx, m_cipher, nullptr, Bytes(cipher.key), Bytes(cipher.iv), encrypt)
                             : EVP_CipherInit_ex(ctx, nullptr, nullptr, nullptr, Bytes(cipher.iv), encrypt);
        if (ok != 1) {
            Forget(encrypt);
            return nullptr;
        }
        return ctx;
    }

    // After a failed run: the next call starts from a new context.
    void Forget(bool encrypt) {
        EVP_CIPHER_CTX_free(m_contexts[encrypt ? 1 : 0]);
        m_contexts[encrypt ? 1 : 0] = nullptr;
    }

private:
    void Drop() {
        Forget(false);
        Forget(true);
    }

    EVP_CIPHER* m_cipher = nullptr;
    std::string m_key;
    EVP_CIPHER_CTX* m_contexts[2] = {nullptr, nullptr};  // decipher, encipher
};

// Runs Triple-DES CBC with PKCS #7 over `input`; nullopt when OpenSSL refuses (for
// deciphering: wrong key or vector, or cipher text that is not whole blocks).
std::optional<std::string> RunCipher(const SaveCipher& cipher, std::string_view input, bool encrypt) {
    thread_local CipherContexts contexts;
    EVP_CIPHER_CTX* ctx = contexts.Ready(cipher, encrypt);
    if (!ctx) return std::nullopt;
    std::string output(input.size() + EVP_MAX_BLOCK_LENGTH, '\0');
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(ctx, Bytes(output), &written, Bytes(input), static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx, Bytes(output) + written, &finalWritten) != 1) {
        contexts.Forget(encrypt);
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
    if (m_cipher.key.size() != kKeyLength) return "the save key must be 24 characters long";
    if (m_cipher.iv.size() != kIvLength) return "the save vector must be 8 characters long";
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

