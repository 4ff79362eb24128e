/*
 * Reports failed known answers, then checks that deciphering and Base64 decoding give back inputs
 * of 0 to 33 bytes.
 */
#include "engine/crypto/CryptoChecks.h"

#include <gtest/gtest.h>

// The known answers both backends must give (the web edition runs the same under node).
TEST(Crypto, GivesOpenSslsKnownAnswers) {
    for (const std::string& failure : CryptoChecks::Failures()) ADD_FAILURE() << failure;
}

TEST(Crypto, RoundTripsEveryLengthAroundTheBlockSize) {
    const std::string key = "0123456789abcdefghijklmn", iv = "12345678";
    for (std::size_t n = 0; n <= 33; ++n) {
        std::string plain;
        // The bytes pass 0x7f from i = 4 on (153).
        for (std::size_t i = 0; i < n; ++i) plain.push_back(static_cast<char>(i * 37 + 5));
        const auto enciphered = Crypto::TripleDesCbc(key, iv, plain, true);
        ASSERT_TRUE(enciphered);
        // Padding adds 1 to 8 bytes: 7 become 8, and 8 become 16.
        EXPECT_EQ(enciphered->size(), (n / 8 + 1) * 8) << n;
        EXPECT_EQ(Crypto::TripleDesCbc(key, iv, *enciphered, false), plain) << n;
        EXPECT_EQ(Crypto::Base64Decode(Crypto::Base64Encode(plain)), plain) << n;
    }
}
