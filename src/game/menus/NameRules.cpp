/*
 * Trims a name, then checks it for control characters and for length, in that order.
 */
#include "game/menus/NameRules.h"

#include "game/menus/MenuParts.h"

namespace nuxa {

std::string_view NameRules::Trimmed(std::string_view name) {
    const size_t first = name.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const size_t last = name.find_last_not_of(" \t");
    return name.substr(first, last - first + 1);
}

std::string NameRules::Problem(std::string_view name) {
    const std::string_view trimmed = Trimmed(name);
    for (unsigned char c : trimmed) {
        // `c` is unsigned, so UTF-8 bytes from 0x80 up pass instead of comparing as negative
        // numbers.
        if (c < 0x20 || c == 0x7F) return kNotAllowed;
    }
    const size_t count = MenuParts::CharacterCount(trimmed);
    if (count < kShortest) return kTooShort;
    if (count > kLongest) return kTooLong;
    return {};
}

}  // namespace nuxa
