#pragma once
// Known answers of the cipher, digests and Base64, as OpenSSL gives them (the desktop's
// backend; `openssl enc -des-ede3-cbc`, `openssl md5`, `openssl sha256`). Both builds run
// them: tests/engine/crypto on the desktop, tests/node in the web edition under node.
// Binary strings are written in hexadecimal.

namespace CryptoVectors {

struct Cipher {
    const char* keyHex;
    const char* ivHex;
    const char* plainHex;
    const char* cipherHex;
};
// Key "0123456789abcdefghijklmn", vector "12345678" (the shape of the save's settings),
// and a key and vector with bytes above 0x7f; empty, short, one whole block (a block of
// padding follows) and several blocks.
inline constexpr Cipher kCiphers[] = {
    {"303132333435363738396162636465666768696a6b6c6d6e", "3132333435363738", "", "00876ef032ca0c55"},
    {"303132333435363738396162636465666768696a6b6c6d6e", "3132333435363738", "61", "2057ed1c688dd4ae"},
    {"303132333435363738396162636465666768696a6b6c6d6e", "3132333435363738", "3132333435363738",
     "306bbf18cf4cf4b5113ea391d2e2e4d5"},
    {"303132333435363738396162636465666768696a6b6c6d6e", "3132333435363738",
     "5468652073617665206f662061207065742073686f703a207b22636f696e73223a22313233227d",
     "c566bb976ecd0dea99e6e2acc223806c8ff6c29e91d5380b22a8e8d96935ff668cf3f27f173ef065"},
    {"ff0010806162636465666768696a6b6c6d6e6f7071727374", "00ff01fe02fd03fc", "000102ff7061776c6f72",
     "fa5c2e532284a872be9fcd435d28d71f"},
};

// Cipher texts that must not decipher with the first key: not whole blocks, empty, and a
// whole block whose padding comes out wrong.
inline constexpr const char* kUndecipherableHex[] = {"00876ef032ca0c", "", "306bbf18cf4cf4b5"};

struct Digest {
    const char* inputHex;
    const char* md5;
    const char* sha256;
};
inline constexpr Digest kDigests[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"616263", "900150983cd24fb0d6963f7d28e17f72", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"54686520717569636b2062726f776e20666f78206a756d7073206f76657220746865206c617a7920646f67",
     "9e107d9d372bb6826bd81d3542a419d6", "d7a8fbb307d7809469ca9abcb0082e4f8d5651e46d3cdb762d02d0bf37c9e592"},
    {"e4bda0e5a5bdefbc8ce5aea0e789a9e5ba97", "19699f063c597047660f69e73692ce83", "a30375eeac705bf4a864f823f9084067f4f4ad0ef23f065767e7b499edf14c35"},
};

struct Base64 {
    const char* bytesHex;
    const char* text;
};
inline constexpr Base64 kBase64[] = {
    {"", ""},
    {"66", "Zg=="},
    {"666f", "Zm8="},
    {"666f6f", "Zm9v"},
    {"666f6f626172", "Zm9vYmFy"},
    {"fbff00fe", "+/8A/g=="},
};
// Texts that are not Base64 in the strict sense the save uses.
inline constexpr const char* kNotBase64[] = {"Zg=", "Z===", "Zm9v\nYmFy", "Zm=v", "Zm9v YmFy", "Zm9*"};

}  // namespace CryptoVectors
