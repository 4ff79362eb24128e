// The desktop backend of Crypto, on OpenSSL's EVP interface.
#include "engine/crypto/Crypto.h"

#include <openssl/evp.h>

#include <memory>

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }
unsigned char* Bytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

// The buffer fits the largest digest OpenSSL offers; length reports the real size, 16 for MD5 and
// 32 for SHA-256. A failure gives an empty string.
std::string Digest(std::string_view data, const EVP_MD* md) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &length, md, nullptr) != 1) return {};
    return std::string(reinterpret_cast<const char*>(digest), length);
}

}  // namespace

std::optional<std::string> Crypto::TripleDesCbc(std::string_view key, std::string_view iv, std::string_view input,
                                                bool encrypt) {
    if (key.size() != kTripleDesKeyLength || iv.size() != kTripleDesIvLength) return std::nullopt;
    // The smart pointer frees the context on each return path below.
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) return std::nullopt;
    // The last argument picks the direction. EVP applies PKCS #7 padding by default, so no padding
    // code is needed here.
    if (EVP_CipherInit_ex(ctx.get(), EVP_des_ede3_cbc(), nullptr, Bytes(key), Bytes(iv), encrypt ? 1 : 0) != 1) {
        return std::nullopt;
    }
    // Enciphering can grow the data by up to a block: 16 bytes become 24. The spare block leaves
    // room for that.
    std::string output(input.size() + EVP_MAX_BLOCK_LENGTH, '\0');
    int written = 0;
    int finalWritten = 0;
    // Update must run first, because Final writes right after the bytes it produced. When
    // deciphering, Final is the step that fails on empty input, a partial block or wrong padding.
    if (EVP_CipherUpdate(ctx.get(), Bytes(output), &written, Bytes(input), static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), Bytes(output) + written, &finalWritten) != 1) {
        return std::nullopt;
    }
    // The two counts together are the real length: enciphering 13 bytes gives 8 from Update and 8
    // from Final, so 16.
    output.resize(static_cast<std::size_t>(written + finalWritten));
    return output;
}

std::string Crypto::Md5(std::string_view data) { return Digest(data, EVP_md5()); }

std::string Crypto::Sha256(std::string_view data) { return Digest(data, EVP_sha256()); }

std::string Crypto::Base64Encode(std::string_view bytes) {
    // EVP_EncodeBlock writes no line breaks, unlike the BIO and EVP_Encode* paths.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    // The returned length leaves out the terminating zero, for which the buffer has one extra
    // byte; the resize cuts it off.
    const int length = EVP_EncodeBlock(Bytes(text), Bytes(bytes), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::optional<std::string> Crypto::Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    // EVP_DecodeBlock neither checks where "=" stands nor drops the bytes it stands for.
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    // Everything before the trailing "=" must belong to the alphabet. "A===" counts two as padding
    // and is refused here for the third.
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        const char c = text[i];
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (!ok) return std::nullopt;
    }
    if (text.empty()) return std::string();
    std::string bytes(text.size() / 4 * 3, '\0');
    // Each group of four characters yields three bytes, with zero bytes where "=" stood.
    const int length = EVP_DecodeBlock(Bytes(bytes), Bytes(text), static_cast<int>(text.size()));
    if (length < 0) return std::nullopt;
    // Drops those zero bytes: "TQ==" decodes to 3 bytes, less 2 for padding, leaving "M".
    bytes.resize(static_cast<std::size_t>(length) - padding);
    return bytes;
}
