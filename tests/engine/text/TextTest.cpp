/*
 * Checks the Base64, MD5, SHA-256 and UTF-8 helpers against fixed inputs and outputs, mostly as
 * tables walked in a loop. The cases share no state, so each test stands alone and the scoped
 * trace tells which row failed. Base64 is tested forwards, backwards and with malformed text,
 * while the UTF-8 table is run both directly and through the sanitizer.
 */
#include <gtest/gtest.h>

#include "engine/text/Text.h"

namespace nuxa {
namespace {

TEST(Base64, MatchesRfc4648Vectors) {
    // Lengths 0 to 6 pass twice through the three padding shapes: "f" leaves one byte over and
    // needs "==", "fo" leaves two and needs "=", "foo" needs none.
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
    // Dropping 0 to 3 leading bytes gives lengths 256, 255, 254 and 253, which leave 1, 0, 2 and 1
    // bytes after whole groups of three, so binary data meets all the padding forms.
    for (size_t cut = 0; cut < 4; ++cut) {
        std::string part = bytes.substr(cut);
        EXPECT_EQ(Base64Decode(Base64Encode(part)), part);
    }
}

TEST(Base64, RejectsInvalidText) {
    // The decoder is strict: length must be a multiple of four, padding may stand just at the very
    // end, and whitespace and the URL-safe '-' are refused. "Zh==" has the right shape, but 'h' is
    // 33 (100001) and its low four bits would be dropped; they must be zero, as in "Zg==".
    const char* invalid[] = {"Zg=", "Zm9v-A==", "Zg==Zg==", "Z===", "=Zm9", "Zm9v\n", "Zh==", "Zm9 ", "Zm-="};
    for (const char* text : invalid) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Base64Decode(text), TextError);
        // On failure the non-throwing form must return false and leave the caller's string as it
        // was, with no partly decoded bytes.
        std::string out = "untouched";
        EXPECT_FALSE(TryBase64Decode(text, out));
        EXPECT_EQ(out, "untouched");
    }
}

TEST(Digest, Md5MatchesRfc1321Vectors) {
    // The last message is 80 bytes long, more than one 64-byte MD5 block, so it also covers
    // carrying state from block to block.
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
    // An ill-formed sequence yields one U+FFFD, not one per byte: the three surrogate bytes ED A0
    // 80 become a single character. The literal "a\xFF" "b" is split because 'b' is a hex digit
    // and would otherwise be read as part of the escape.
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
        // Sanitized text must decode to the same characters, so both functions have to agree on
        // where a broken sequence ends.
        EXPECT_EQ(DecodeUtf8(SanitizeUtf8(c.bytes)), c.expected);
    }
    EXPECT_EQ(SanitizeUtf8("\xC3\xA9"), "\xC3\xA9");
}

}  // namespace
}  // namespace nuxa
