#pragma once
// Whole numbers kept as decimal text (stored values, world-file fields).
#include <cstdint>
#include <optional>
#include <string_view>

namespace nuxa {

// The number in the text: an optional sign and decimal digits, surrounding blanks allowed.
// Nothing for any other text or a value outside 32 bits.
std::optional<int32_t> TryParseWholeNumber(std::string_view text);
// The same, throwing std::invalid_argument that quotes the text.
int32_t ParseWholeNumber(std::string_view text);

}  // namespace nuxa
