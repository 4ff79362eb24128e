#pragma once
// The stored form of the record text: UTF-8 bytes, scrambled with two fixed XOR constants
// (even and odd positions), enciphered with three-key Triple-DES in CBC mode with PKCS #7
// padding, then Base64 (standard alphabet, "=" padding, no line breaks). Any standard
// Triple-DES implementation reads it given the key and the vector.
#include "player/SaveResult.h"

#include <optional>
#include <string>
#include <string_view>

// Key (24 characters) and vector (8 characters) of the cipher; a record can only be read
// with the pair that wrote it. The shell fills them from the settings save.key / save.iv.
struct SaveCipher {
    static constexpr std::string_view kDefaultKey = "quomvabzilwedhoxfungar58";
    static constexpr std::string_view kDefaultIv = "90713524";

    std::string key{kDefaultKey};
    std::string iv{kDefaultIv};
};

class SaveCodec {
public:
    static constexpr unsigned char kScrambleEven = 0x5A;  // bytes at positions 0, 2, 4, …
    static constexpr unsigned char kScrambleOdd = 0xC3;   // bytes at positions 1, 3, 5, …

    explicit SaveCodec(SaveCipher cipher = {});

    // Record text -> stored Base64 text.
    SaveResult<std::string> Encode(std::string_view json) const;
    // Stored Base64 text -> record text. Blanks and line breaks in the input are ignored.
    SaveResult<std::string> Decode(std::string_view base64) const;

    // The XOR is its own inverse.
    static void Scramble(std::string& bytes);
    static std::string ToBase64(std::string_view bytes);
    static std::optional<std::string> FromBase64(std::string_view text);

    // What is wrong with the key or vector, if anything (never the values themselves).
    std::optional<std::string> CipherProblem() const;

private:

    SaveCipher m_cipher;
};
