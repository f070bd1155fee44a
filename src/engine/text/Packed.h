#pragma once
// Bytes sent compressed inside JSON texts: zlib (RFC 1950) at its best level, then Base64 (RFC
// 4648, "=" padding, no line breaks). A round's record shrinks to about a tenth this way.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nuxa {

std::string PackBytes(std::string_view bytes);
// Nullopt for a text that is not Base64 of a whole zlib stream, or that unpacks past `maxBytes`
// (it stops there, so a small text cannot make it take much memory).
std::optional<std::string> UnpackBytes(std::string_view packed, size_t maxBytes);

}  // namespace nuxa
