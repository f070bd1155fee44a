/*
 * Tells PostgreSQL URIs from other store locations and reduces display names to the form in which
 * they are compared. DisplayNameKey trims through TrimDisplayName and then lowers each character;
 * both work on decoded code points, so multi-byte letters and spaces are handled whole.
 */
#include "server/BackendStore.h"

#include "engine/text/Text.h"

namespace nuxa::server {

bool BackendStore::IsPostgresLocation(const std::string& location) {
    return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\u00A0' || c == U'\u3000' || (c >= U'\u2000' && c <= U'\u200A');
}

char32_t LowerCase(char32_t c) {
    // 0xD7 is the multiplication sign, which sits among the Latin-1 capitals but has no lower
    // case.
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // Latin Extended-A pairs upper and lower case; the run 0x139-0x148 and 0x179-0x17E start odd.
        const bool oddStart = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        // Capitals are odd in the odd-start runs and even elsewhere: 0x139 gives 0x13A, 0x100
        // gives 0x101.
        return (c % 2 == (oddStart ? 1u : 0u)) ? c + 1 : c;
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

}  // namespace

std::string TrimDisplayName(const std::string& name) {
    const std::u32string text = DecodeUtf8(name);
    // A name of nothing but spaces ends with first == last and gives an empty string.
    size_t first = 0, last = text.size();
    while (first < last && IsSpace(text[first])) ++first;
    while (last > first && IsSpace(text[last - 1])) --last;
    return EncodeUtf8(text.substr(first, last - first));
}

std::string DisplayNameKey(const std::string& name) {
    std::u32string key = DecodeUtf8(TrimDisplayName(name));
    for (char32_t& c : key) c = LowerCase(c);
    return EncodeUtf8(key);
}

}  // namespace nuxa::server
