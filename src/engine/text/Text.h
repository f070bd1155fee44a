#pragma once
// Text utilities: Base64 (RFC 4648 alphabet, "=" padding, no line breaks), MD5 as 32 lower-case
// hex digits, SHA-256 as 64 lower-case hex digits, and UTF-8 decoding/cleaning where invalid
// bytes become U+FFFD. Strings hold bytes; nothing here assumes they are valid UTF-8.
#include <stdexcept>
#include <string>
#include <string_view>

namespace nuxa {

// Thrown by the decoding functions on invalid input; the message says what is wrong and where.
class TextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string Base64Encode(std::string_view bytes);
// Throws TextError when the text is not canonical Base64 (length, alphabet, padding position).
std::string Base64Decode(std::string_view text);
// The same without an exception: false (and `out` untouched) when the text is invalid.
bool TryBase64Decode(std::string_view text, std::string& out);

std::string Md5Hex(std::string_view bytes);
std::string Sha256Hex(std::string_view bytes);

// Code points of the UTF-8 text; each invalid or truncated sequence gives one U+FFFD.
std::u32string DecodeUtf8(std::string_view bytes);
std::string EncodeUtf8(std::u32string_view codePoints);
// The text with every invalid sequence replaced by U+FFFD (valid text comes back unchanged).
std::string SanitizeUtf8(std::string_view bytes);
// Number of code points, counting each invalid sequence as one.
size_t Utf8Length(std::string_view bytes);

}  // namespace nuxa
