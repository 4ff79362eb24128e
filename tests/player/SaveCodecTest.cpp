/*
 * Takes a save's text through the codec in both directions and checks the results from outside.
 * Encoding is held against the openssl command, whose output is unscrambled here, so a mistake
 * made alike in encoding and decoding still shows. Decoding is tried with round trips, stray
 * whitespace, damaged text, other keys and settings of the wrong length. A result holds either a
 * value or an error with a message, so the value is read only where the test relies on success or
 * has asked Ok() first.
 */
#include "player/SaveCodec.h"
#include "player/UserDataJson.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Two lower-case digits for a byte, high half first, so 'A' (0x41) gives "41" and a 24-byte key
// gives 48 digits, the form openssl takes after -K and -iv. The loop variable is unsigned because
// a negative char would index before the table.
std::string Hex(std::string_view text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 0xF];
    }
    return out;
}

// Binary mode keeps the bytes as they are on platforms that translate line ends. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Deciphers with the openssl command, knowing nothing of the codec but the XOR pair.
std::string DecipherWithOpenSslCli(const std::string& base64, const SaveCipher& cipher) {
    // The process id keeps test processes running at the same time out of each other's files.
    // Calls within one process share the directory, which works because each removes it before
    // returning.
    const fs::path dir = fs::temp_directory_path() / ("pawlor_codec_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The unnamed stream closes at the end of this statement, so the whole text is on disk before
    // the command reads it.
    std::ofstream(dir / "save.b64", std::ios::binary) << base64;
    // -A reads the base64 as a single line, and -K hands over the raw key, so no passphrase is
    // stretched into one. The && lets a failed first step show in the status of the whole command.
    // openssl also checks and strips the block padding.
    const std::string command = "openssl enc -d -base64 -A -in '" + (dir / "save.b64").string() +
                                "' -out '" + (dir / "save.bin").string() + "' && openssl enc -des-ede3-cbc -d -K " +
                                Hex(cipher.key) + " -iv " + Hex(cipher.iv) + " -nosalt -in '" +
                                (dir / "save.bin").string() + "' -out '" + (dir / "save.plain").string() + "'";
    const int status = std::system(command.c_str());
    // Read before the directory is removed, and only after success.
    std::string plain = status == 0 ? ReadFile(dir / "save.plain") : std::string();
    fs::remove_all(dir);
    if (status != 0) return "<openssl failed>";
    // The scramble lies beneath the cipher, so it comes off last. Positions count from the start
    // of the text: bytes 0, 2, 4 take one constant and 1, 3, 5 the other. XOR undoes itself, so
    // the same step serves both ways.
    for (std::size_t i = 0; i < plain.size(); ++i) {
        plain[i] = static_cast<char>(static_cast<unsigned char>(plain[i]) ^
                                     (i % 2 == 0 ? SaveCodec::kScrambleEven : SaveCodec::kScrambleOdd));
    }
    return plain;
}

TEST(SaveCodecTest, StoredTextIsStandardTripleDesCbcUnderTheScramble) {
    UserData record = UserData::Fresh();
    record.curTasks = std::vector<std::string>{"2001", "任务"};
    const std::string json = UserDataJson::Write(record);
    // The second key has three different 8-byte parts, so an encoder that used one part twice
    // would not match openssl.
    for (const SaveCipher& cipher : {SaveCipher{}, SaveCipher{"0123456789abcdefABCDEFGH", "zyxwvuts"}}) {
        const auto encoded = SaveCodec(cipher).Encode(json);
        ASSERT_TRUE(encoded.Ok()) << encoded.message;
        EXPECT_EQ(encoded.value->find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(DecipherWithOpenSslCli(*encoded.value, cipher), json);
    }
}

TEST(SaveCodecTest, EncodeAndDecodeRoundTrip) {
    const SaveCodec codec;
    // The lengths lie around the 8-byte block. Seven bytes are padded to one block, while eight
    // need a whole further block of padding, and even the empty text becomes one block, or 12
    // base64 characters.
    for (const std::string& text : {std::string(""), std::string("{}"), std::string("1234567"), std::string("12345678"),
                                    std::string("{\"k\":\"中文 🐾\"}"), std::string(10000, 'x')}) {
        const auto encoded = codec.Encode(text);
        ASSERT_TRUE(encoded.Ok());
        EXPECT_EQ(encoded.value->size() % 4, 0u);
        const auto decoded = codec.Decode(*encoded.value);
        ASSERT_TRUE(decoded.Ok()) << decoded.message;
        EXPECT_EQ(*decoded.value, text);
    }
}

// The cipher keeps its set-up between calls; no call may see what an earlier one left
// (a key, a vector, a half-run after a failure). Each step must give what the same step
// gives on a thread that has run nothing before.
TEST(SaveCodecTest, EachCallGivesWhatAFirstCallWould) {
    const SaveCipher a{};
    const SaveCipher b{"0123456789abcdefABCDEFGH", "zyxwvuts"};
    // Same key as a with another vector: set-up that is renewed only when the key changes would
    // give the wrong text here.
    const SaveCipher aOtherIv{std::string(SaveCipher::kDefaultKey), "zyxwvuts"};
    const std::string record = std::string(100, 'r');
    const std::string fromA = *SaveCodec(a).Encode(record).value;
    std::string damaged = fromA;
    // The 100 bytes are padded to 104, which make 140 base64 characters. Character 134 holds bits
    // of bytes 100 and 101, inside the last block, so the damage reaches the padding. Choosing
    // between 'A' and 'B' makes sure the character really changes and stays valid base64.
    damaged[damaged.size() - 6] = damaged[damaged.size() - 6] == 'A' ? 'B' : 'A';
    // The order is the test: a good decode follows a damaged one under the same key, and the key
    // or only the vector changes between neighbours.
    const struct {
        SaveCipher cipher;
        bool encode;
        std::string input;
    } steps[] = {
        {a, true, record},      {a, false, damaged},    {a, false, fromA}, {b, true, record},
        {a, false, fromA},      {aOtherIv, true, record}, {a, true, record}, {b, false, damaged},
        {b, false, fromA},      {a, true, "{}"},        {a, false, fromA},
    };
    // Folds success and failure into one string, so a single comparison covers both. The codec is
    // new in each call, so anything carried over must live outside the object.
    auto run = [](const SaveCipher& cipher, bool encode, const std::string& input) {
        const SaveCodec codec(cipher);
        const auto result = encode ? codec.Encode(input) : codec.Decode(input);
        return result.Ok() ? "ok:" + *result.value : "error:" + result.message;
    };
    for (const auto& step : steps) {
        std::string first;
        // A new thread starts with fresh thread-local state. Joining at once keeps the two runs
        // from overlapping and the captured references alive.
        std::thread([&] { first = run(step.cipher, step.encode, step.input); }).join();
        EXPECT_EQ(run(step.cipher, step.encode, step.input), first) << step.cipher.iv << (step.encode ? " encode" : " decode");
    }
}

TEST(SaveCodecTest, DecodeIgnoresLineBreaksInTheBase64Text) {
    const SaveCodec codec;
    std::string text = *codec.Encode(std::string(200, 'a')).value;
    // The break goes in first, at offset 64 of the stored text; the two spaces then push it to 66.
    text.insert(64, "\r\n");
    text.insert(0, "  ");
    text += "\n";
    EXPECT_EQ(*codec.Decode(text).value, std::string(200, 'a'));
}

TEST(SaveCodecTest, DecodeFailuresAreTyped) {
    const SaveCodec codec;
    const std::string good = *codec.Encode(R"({"gem":5})").value;
    std::string flipped = good;
    // The 9 bytes of JSON are padded to 16, or 24 base64 characters. Character 12 belongs to byte
    // 9, in the second and last block, so the text is still base64 but its padding is spoiled.
    // Cutting 12 characters, as a case below does, leaves 9 bytes, which is no whole number of
    // blocks.
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
    const struct {
        std::string text;
        SaveError error;
    } cases[] = {
        {"", SaveError::NotBase64},
        {"abc", SaveError::NotBase64},
        {"ab$d", SaveError::NotBase64},
        {"a=bc", SaveError::NotBase64},
        {"{\"gem\":5}", SaveError::NotBase64},
        {"QUJD", SaveError::CannotDecipher},  // three bytes, not a whole block
        {good.substr(0, good.size() - 12), SaveError::CannotDecipher},
        {flipped, SaveError::CannotDecipher},
    };
    for (const auto& c : cases) {
        const auto decoded = codec.Decode(c.text);
        EXPECT_FALSE(decoded.Ok()) << c.text;
        EXPECT_EQ(decoded.error, c.error) << c.text;
    }
}

TEST(SaveCodecTest, AnotherKeyOrVectorCannotReadTheText) {
    const std::string stored = *SaveCodec().Encode(std::string(64, 'z')).value;
    const auto otherKey = SaveCodec({"Xuomvabzilwedhoxfungar58", "90713524"}).Decode(stored);
    const auto otherIv = SaveCodec({"quomvabzilwedhoxfungar58", "X0713524"}).Decode(stored);
    // Keys that differ only in the low (parity) bit of a byte are the same DES key, so the
    // other key differs in a high bit. A wrong vector garbles only the first block.
    EXPECT_FALSE(otherKey.Ok() && *otherKey.value == std::string(64, 'z'));
    // The 64 bytes fill eight blocks and the padding sits in a ninth, which a wrong vector leaves
    // intact. Decoding may therefore succeed with other text, so either outcome is accepted; Ok()
    // comes first because a failure has no value to read.
    EXPECT_FALSE(otherIv.Ok() && *otherIv.value == std::string(64, 'z'));
}

TEST(SaveCodecTest, CipherSettingsOfTheWrongLengthAreRefusedWithoutShowingThem) {
    const struct {
        SaveCipher cipher;
        const char* says;  // the setting to mend and how long it is
    } cases[] = {
        {{"short-secret-key", "90713524"}, "save.key) must be 24 characters long, not 16"},
        {{"quomvabzilwedhoxfungar58", "secret-vector"}, "save.iv) must be 8 characters long, not 13"},
    };
    for (const auto& c : cases) {
        const SaveCodec codec(c.cipher);
        const auto encoded = codec.Encode("{}");
        EXPECT_EQ(encoded.error, SaveError::BadCipherSettings);
        // Both bad settings contain "secret", so finding that word would mean the message repeats
        // the setting.
        EXPECT_EQ(encoded.message.find("secret"), std::string::npos);
        EXPECT_NE(encoded.message.find(c.says), std::string::npos) << encoded.message;
        EXPECT_EQ(codec.CipherProblem(), encoded.message);
        // This is valid base64 for four bytes, which would otherwise be CannotDecipher. The
        // expected error shows that the settings are judged before the text.
        EXPECT_EQ(codec.Decode("QUJDRA==").error, SaveError::BadCipherSettings);
    }
}

TEST(SaveCodecTest, DecodedBytesThatAreNotUtf8AreRefused) {
    const SaveCodec codec;
    // The byte 0xFF occurs in no UTF-8 text. Encode takes it all the same; the check belongs to
    // Decode.
    const auto decoded = codec.Decode(*codec.Encode("\xff\xfe{}").value);
    EXPECT_EQ(decoded.error, SaveError::NotUtf8);
}

}  // namespace
