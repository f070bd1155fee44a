/*
 * Parses strictly: blanks are trimmed at both ends, a leading plus is dropped, and what remains
 * must be a number to its last character, so " +42 " gives 42.
 */
#include "game/core/StoredNumber.h"

#include <charconv>
#include <stdexcept>
#include <string>

namespace nuxa {

std::optional<int32_t> TryParseWholeNumber(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // std::from_chars accepts a minus sign but not a plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing text: "12a" parses as 12 but stops before the "a". A value
    // outside 32 bits comes back as an error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int32_t ParseWholeNumber(std::string_view text) {
    if (auto value = TryParseWholeNumber(text)) return *value;
    throw std::invalid_argument("not a whole number: \"" + std::string(text) + "\"");
}

}  // namespace nuxa
