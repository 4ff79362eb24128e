// The web backend of Crypto, on Mbed TLS's DES, MD5, SHA-256 and Base64 modules. Mbed TLS
// ciphers whole blocks only, so the PKCS #7 padding is done here as OpenSSL does it.
#include "engine/crypto/Crypto.h"

#include <mbedtls/base64.h>
#include <mbedtls/des.h>
#include <mbedtls/md5.h>
#include <mbedtls/sha256.h>

#include <cstring>

namespace {

// The DES block size, and so also the largest padding length and padding value.
constexpr std::size_t kBlock = 8;

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }
unsigned char* Bytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

// Ties the context to a scope, so each early return in TripleDesCbc releases it.
struct Des3 {
    mbedtls_des3_context ctx;
    Des3() { mbedtls_des3_init(&ctx); }
    ~Des3() { mbedtls_des3_free(&ctx); }
};

}  // namespace

std::optional<std::string> Crypto::TripleDesCbc(std::string_view key, std::string_view iv, std::string_view input,
                                                bool encrypt) {
    if (key.size() != kTripleDesKeyLength || iv.size() != kTripleDesIvLength) return std::nullopt;
    Des3 des;
    // Mbed TLS has a separate key schedule for each direction, and it must agree with the mode
    // passed to mbedtls_des3_crypt_cbc below.
    const int keyed = encrypt ? mbedtls_des3_set3key_enc(&des.ctx, Bytes(key)) : mbedtls_des3_set3key_dec(&des.ctx, Bytes(key));
    if (keyed != 0) return std::nullopt;
    unsigned char vector[kBlock];
    // The CBC call updates the vector as it goes, so it works on a copy and the caller's bytes
    // stay unchanged.
    std::memcpy(vector, iv.data(), kBlock);
    std::string data(input);
    if (encrypt) {
        // The pad is 1 to 8 bytes, never 0: 13 bytes gain three bytes of value 3, and 16 bytes
        // gain a whole block of value 8. Deciphering can therefore rely on the last byte to tell
        // the length.
        const std::size_t pad = kBlock - data.size() % kBlock;
        data.append(pad, static_cast<char>(pad));
    } else if (data.empty() || data.size() % kBlock != 0) {
        // Padded text fills at least one block, so empty input cannot be valid; refusing it also
        // guarantees that output.back() below has a byte to read.
        return std::nullopt;
    }
    std::string output(data.size(), '\0');
    if (mbedtls_des3_crypt_cbc(&des.ctx, encrypt ? MBEDTLS_DES_ENCRYPT : MBEDTLS_DES_DECRYPT, data.size(), vector,
                               Bytes(data), Bytes(output)) != 0) {
        return std::nullopt;
    }
    if (!encrypt) {
        const auto pad = static_cast<unsigned char>(output.back());
        // The output holds at least one block, so a pad of at most 8 keeps the subtraction below
        // from wrapping.
        if (pad == 0 || pad > kBlock) return std::nullopt;
        for (std::size_t i = output.size() - pad; i < output.size(); ++i) {
            if (static_cast<unsigned char>(output[i]) != pad) return std::nullopt;
        }
        output.resize(output.size() - pad);
    }
    return output;
}

std::string Crypto::Md5(std::string_view data) {
    std::string digest(16, '\0');
    // A failure gives an empty string, not 16 bytes.
    if (mbedtls_md5_ret(Bytes(data), data.size(), Bytes(digest)) != 0) return {};
    return digest;
}

std::string Crypto::Sha256(std::string_view data) {
    std::string digest(32, '\0');
    // The final 0 selects SHA-256; 1 would select SHA-224.
    if (mbedtls_sha256_ret(Bytes(data), data.size(), Bytes(digest), 0) != 0) return {};
    return digest;
}

std::string Crypto::Base64Encode(std::string_view bytes) {
    // Four characters for each started group of three bytes, plus one for the terminating zero the
    // library writes. Five bytes need 4 * 2 + 1 = 9; length comes back as 8 and the resize drops
    // the zero.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    std::size_t length = 0;
    if (mbedtls_base64_encode(Bytes(text), text.size(), &length, Bytes(bytes), bytes.size()) != 0) return {};
    text.resize(length);
    return text;
}

std::optional<std::string> Crypto::Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    // Mbed TLS also skips line breaks and spaces; this interface takes none.
    for (char c : text) {
        if (c == '\n' || c == '\r' || c == ' ') return std::nullopt;
    }
    // Room for the most the text can hold: 8 characters give 6 bytes, or 4 when they end in "==".
    // The length reported by the decoder sets the final size.
    std::string bytes(text.size() / 4 * 3, '\0');
    std::size_t length = 0;
    if (mbedtls_base64_decode(Bytes(bytes), bytes.size(), &length, Bytes(text), text.size()) != 0) return std::nullopt;
    bytes.resize(length);
    return bytes;
}
