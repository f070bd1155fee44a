/*
 * Checks Base64 both ways, the hex digests and the repair of UTF-8. Base64 and digests are held to
 * known vectors, and bad Base64 must fail in both the throwing and the non-throwing decoder. UTF-8
 * is tried on chosen cases, then on many short byte strings by one rule instead of listed answers.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/text/Text.h"

namespace nuxa {
namespace {

TEST(Base64, MatchesRfc4648Vectors) {
    // Lengths zero to six bring up each amount of padding at least twice.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},         {"f", "Zg=="},        {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(Base64Encode(plain), encoded);
        EXPECT_EQ(Base64Decode(encoded), plain);
    }
}

TEST(Base64, RoundTripsEveryByteValue) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    // Lengths 256 down to 253 leave 1, 0, 2 and 1 bytes over after groups of three, and each cut
    // shifts the bytes within their groups.
    for (size_t cut = 0; cut < 4; ++cut) {
        std::string part = bytes.substr(cut);
        EXPECT_EQ(Base64Decode(Base64Encode(part)), part);
    }
}

TEST(Base64, RejectsInvalidText) {
    // Zh== has the right shape, but its h sets a bit that belongs to no byte; Zg== is the one
    // spelling of "f".
    const char* invalid[] = {"Zg=", "Zm9v-A==", "Zg==Zg==", "Z===", "=Zm9", "Zm9v\n", "Zh==", "Zm9 ", "Zm-="};
    for (const char* text : invalid) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Base64Decode(text), TextError);
        std::string out = "untouched";
        EXPECT_FALSE(TryBase64Decode(text, out));
        EXPECT_EQ(out, "untouched");
    }
}

TEST(Digest, Md5MatchesRfc1321Vectors) {
    // The last input is 80 bytes, more than one 64-byte block, so state must carry into a second.
    const std::pair<const char*, const char*> vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [plain, digest] : vectors) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(Md5Hex(plain), digest);
    }
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Utf8, InvalidBytesBecomeReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    // A broken sequence gives one replacement, not one for each byte: ED A0 80 becomes a single
    // U+FFFD. The literal after FF is split because the hex escape would swallow the b.
    const Case cases[] = {
        {"Nuxa", U"Nuxa"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xF0\x9F\x8C\x9F", U"\U0001F31F"},
        {"a\xFF" "b", U"a\uFFFDb"},
        {"\xC3", U"\uFFFD"},                   // truncated at the end
        {"\xE2\x82" "x", U"\uFFFDx"},          // truncated before an ASCII byte
        {"\xC0\xAF", U"\uFFFD"},               // overlong
        {"\xED\xA0\x80", U"\uFFFD"},           // surrogate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(DecodeUtf8(c.bytes), c.expected);
        EXPECT_EQ(DecodeUtf8(SanitizeUtf8(c.bytes)), c.expected);
    }
    EXPECT_EQ(SanitizeUtf8("\xC3\xA9"), "\xC3\xA9");
}

// Sanitising returns well-formed text as it is: whatever it is given, the result is the one
// the decoder and encoder make together, for every string of bytes that matter up to four long.
TEST(Utf8, SanitizingEqualsDecodingAndEncodingAgain) {
    // Mostly edges of the ranges UTF-8 tells apart: after E0 the next byte starts at A0, after ED
    // it ends at 9F, after F0 it starts at 90, after F4 it ends at 8F.
    const unsigned char telling[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1,
                                     0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xF8, 0xFF};
    std::string bytes;
    // Checks the current string, then each one byte longer: 1 + 21 + 441 + 9261 + 194481 strings
    // in all. A mismatch ends only its own branch.
    std::function<void(size_t)> each = [&](size_t left) {
        const std::string made = SanitizeUtf8(bytes);
        if (made != EncodeUtf8(DecodeUtf8(bytes))) {
            ADD_FAILURE() << "wrong for the bytes of " << ::testing::PrintToString(bytes);
            return;
        }
        if (left == 0) return;
        for (unsigned char b : telling) {
            bytes.push_back(static_cast<char>(b));
            each(left - 1);
            // All depths share one string, so each push is undone before the next byte.
            bytes.pop_back();
        }
    };
    each(4);
}

}  // namespace
}  // namespace nuxa
