/*
 * Converts between bytes and Base64, hashes bytes to hex, and decodes, encodes and cleans UTF-8.
 * Both Base64 decoders run the same check before a shared decoding step that relies on it, and
 * differ only in how they report bad text. Cleaning UTF-8 first tests whether the text is well
 * formed and takes the slower way through code points only when it is not. That test and the
 * decoder apply the same rules and must change together.
 */
#include "engine/text/Text.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>

namespace nuxa {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each byte's value in the alphabet, -1 for one outside it.
constexpr std::array<signed char, 256> kBase64Values = [] {
    std::array<signed char, 256> values{};
    values.fill(-1);
    // Stopping at 64 leaves out the string's terminating zero, which must stay invalid.
    for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    return values;
}();

// The cast keeps bytes above 127 from becoming negative indexes.
int Base64Value(char c) {
    return kBase64Values[static_cast<unsigned char>(c)];
}

// Empty on success, otherwise what is wrong. OpenSSL's decoder accepts "=" anywhere and stops
// silently at some bad characters, so the shape is checked here before it decodes.
std::string Base64Problem(std::string_view text) {
    if (text.size() % 4 != 0) return "length " + std::to_string(text.size()) + " is not a multiple of 4";
    size_t padding = 0;
    // At most two "=" count as padding. Any further one is met by the loop below and refused, as
    // "=" is not in the alphabet: "A===" fails at offset 1.
    if (!text.empty() && text.back() == '=') padding = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    for (size_t i = 0; i < text.size() - padding; ++i) {
        if (Base64Value(text[i]) < 0) {
            return "invalid character at offset " + std::to_string(i);
        }
    }
    // The unused bits of the last group must be zero for a canonical encoding.
    if (padding > 0) {
        int last = Base64Value(text[text.size() - padding - 1]);
        // With two "=" the last character carries 2 useful bits and 4 spare ones; with one "=" it
        // carries 4 and 2 spare. "TWE=" passes because E is 4, while "TWF=" fails because F is 5
        // and sets a spare bit.
        int mask = padding == 2 ? 0x0F : 0x03;
        if (last & mask) return "non-zero padding bits at the end";
    }
    return {};
}

// Each digest byte gives two digits, high half first, so the 16 bytes of MD5 make 32 characters.
std::string HexDigest(std::string_view bytes, const EVP_MD* md) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, md, nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0x0F]);
    }
    return out;
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes take 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 because size() - 2 would wrap around for inputs shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // Without the unsigned casts, a byte above 127 would be sign-extended and spoil the bits
        // of its neighbours.
        unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
        out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63], kAlphabet[v & 63]};
    }
    if (bytes.size() - i == 1) {
        unsigned v = (unsigned char)bytes[i] << 16;
        out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], '=', '='};
    } else if (bytes.size() - i == 2) {
        unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8;
        out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63], '='};
    }
    return out;
}

namespace {

// Decodes text that Base64Problem has passed.
std::string DecodeCheckedBase64(std::string_view text) {
    size_t padding = 0;
    // Reading the second character from the end is in range, as checked text is either empty or at
    // least 4 long.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    std::string decoded(text.size() / 4 * 3 - padding, '\0');
    char* out = decoded.data();
    // A padded last group is kept out of the loop, since "=" has the value -1 and would set every
    // bit.
    const size_t whole = padding ? text.size() - 4 : text.size();
    for (size_t i = 0; i < whole; i += 4) {
        const unsigned v = static_cast<unsigned>(Base64Value(text[i])) << 18 |
                           static_cast<unsigned>(Base64Value(text[i + 1])) << 12 |
                           static_cast<unsigned>(Base64Value(text[i + 2])) << 6 |
                           static_cast<unsigned>(Base64Value(text[i + 3]));
        *out++ = static_cast<char>(v >> 16);
        *out++ = static_cast<char>((v >> 8) & 0xFF);
        *out++ = static_cast<char>(v & 0xFF);
    }
    if (padding) {
        const size_t i = whole;
        unsigned v = static_cast<unsigned>(Base64Value(text[i])) << 18 |
                     static_cast<unsigned>(Base64Value(text[i + 1])) << 12;
        // With one "=" the group holds two bytes, with two "=" just one: "TWE=" decodes to "Ma".
        if (padding == 1) v |= static_cast<unsigned>(Base64Value(text[i + 2])) << 6;
        *out++ = static_cast<char>(v >> 16);
        if (padding == 1) *out++ = static_cast<char>((v >> 8) & 0xFF);
    }
    return decoded;
}

}  // namespace

// The check comes before the assignment, so `out` changes only on success.
bool TryBase64Decode(std::string_view text, std::string& out) {
    if (!Base64Problem(text).empty()) return false;
    out = DecodeCheckedBase64(text);
    return true;
}

std::string Base64Decode(std::string_view text) {
    std::string problem = Base64Problem(text);
    if (!problem.empty()) throw TextError("not Base64: " + problem);
    return DecodeCheckedBase64(text);
}

std::string Md5Hex(std::string_view bytes) { return HexDigest(bytes, EVP_md5()); }
std::string Sha256Hex(std::string_view bytes) { return HexDigest(bytes, EVP_sha256()); }

// The lead byte sets how many continuation bytes follow and the smallest code point allowed at
// that length. Every pass of the loop moves forward by at least one byte.
std::u32string DecodeUtf8(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        unsigned char c = bytes[i];
        int extra = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, min = 0x10000;
        } else {
            // A stray continuation byte, or a lead byte of no valid form, is replaced on its own.
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        size_t j = i + 1;
        for (int k = 0; k < extra; ++k, ++j) {
            // Stops at the end of the text or at the first byte that is not a continuation,
            // leaving j on it.
            if (j >= bytes.size() || (static_cast<unsigned char>(bytes[j]) & 0xC0) != 0x80) break;
            cp = (cp << 6) | (static_cast<unsigned char>(bytes[j]) & 0x3F);
        }
        bool complete = j == i + 1 + static_cast<size_t>(extra);
        // `min` refuses overlong forms: C0 80 decodes to 0, below 0x80. Surrogates and values past
        // 0x10FFFF are refused as well.
        if (!complete || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(U'\uFFFD');
            // A complete but forbidden sequence is skipped whole. A broken one resumes at the byte
            // that broke it, so E2 41 gives U+FFFD and then "A".
            i = complete ? j : std::max(j, i + 1);
            continue;
        }
        out.push_back(cp);
        i = j;
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view codePoints) {
    std::string out;
    for (char32_t cp : codePoints) {
        // Code points that UTF-8 may not carry are replaced first, so the output is always well
        // formed.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = U'\uFFFD';
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // U+20AC, for example, becomes E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

namespace {

// Whether DecodeUtf8 keeps every sequence as it is: each complete, in its shortest form and a
// code point that may be written.
bool WellFormedUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char c = bytes[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t extra = 0;
        char32_t cp = 0, min = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        // Tested before the loop so that bytes[i + k] stays in range; i is below the size, so the
        // subtraction cannot wrap.
        if (bytes.size() - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const unsigned char next = bytes[i + k];
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace

std::string SanitizeUtf8(std::string_view bytes) {
    // Most text is already well formed, and comes back byte for byte.
    if (WellFormedUtf8(bytes)) return std::string(bytes);
    // Decoding puts U+FFFD in place of each bad sequence, and encoding writes it as three bytes,
    // so the result can be longer than the input.
    return EncodeUtf8(DecodeUtf8(bytes));
}

// Decodes the whole text just to count it, which costs a temporary string but keeps the count
// equal to what DecodeUtf8 returns.
size_t Utf8Length(std::string_view bytes) { return DecodeUtf8(bytes).size(); }

}  // namespace nuxa
