/*
 * Turns a player's name into the text to store and into the key it is compared by, keeping no
 * state between calls. NormalizeDisplayName can refuse a name, while DisplayNameKey gives a key
 * for whatever it is handed. PlanDisplayNameKeys runs DisplayNameKey over a list of players to
 * settle who holds each key, and writes the losers into its report through EscapedName.
 */
#include "server/DisplayName.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/text/Text.h"

namespace nuxa::server {
namespace {

// Tabs and line breaks are not trimmed here, so at the edge of a name they stay and
// NormalizeDisplayName refuses them as controls.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\u00A0' || c == U'\u3000' || (c >= U'\u2000' && c <= U'\u200A');
}

// A name with any of these could show as another name (or as nothing at all).
bool IsRefused(char32_t c) {
    const auto code = static_cast<utf8proc_int32_t>(c);
    const utf8proc_property_t* p = utf8proc_get_property(code);
    if (p->ignorable) return true;
    switch (p->category) {
        case UTF8PROC_CATEGORY_CC:  // controls
        case UTF8PROC_CATEGORY_CF:  // format: zero-width, joiners, marks and embeddings of direction
        case UTF8PROC_CATEGORY_ZL:
        case UTF8PROC_CATEGORY_ZP:
        case UTF8PROC_CATEGORY_CS:
            return true;
        default:
            break;
    }
    switch (p->bidi_class) {
        case UTF8PROC_BIDI_CLASS_LRE:
        case UTF8PROC_BIDI_CLASS_LRO:
        case UTF8PROC_BIDI_CLASS_RLE:
        case UTF8PROC_BIDI_CLASS_RLO:
        case UTF8PROC_BIDI_CLASS_PDF:
        case UTF8PROC_BIDI_CLASS_LRI:
        case UTF8PROC_BIDI_CLASS_RLI:
        case UTF8PROC_BIDI_CLASS_FSI:
        case UTF8PROC_BIDI_CLASS_PDI:
            return true;
        default:
            return false;
    }
}

// Nothing when utf8proc refuses the text (not UTF-8, or out of memory).
std::optional<std::string> Map(const std::string& text, int options) {
    utf8proc_uint8_t* out = nullptr;
    const utf8proc_ssize_t length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                                 static_cast<utf8proc_ssize_t>(text.size()), &out,
                                                 static_cast<utf8proc_option_t>(options));
    // A negative length is utf8proc's error code, and no buffer is handed over then. Otherwise the
    // buffer was allocated with malloc and belongs to the caller, hence the free after copying.
    if (length < 0) return std::nullopt;
    std::string mapped(reinterpret_cast<const char*>(out), static_cast<size_t>(length));
    std::free(out);
    return mapped;
}

// This form leaves ignorable characters in, so that IsRefused can still see them in the result;
// the key form below strips them instead.
constexpr int kNfkc = UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_COMPAT;
constexpr int kNfkcCasefold = kNfkc | UTF8PROC_CASEFOLD | UTF8PROC_IGNORE;

}  // namespace

std::string TrimDisplayName(const std::string& name) {
    const std::u32string text = DecodeUtf8(name);
    size_t first = 0, last = text.size();
    while (first < last && IsSpace(text[first])) ++first;
    while (last > first && IsSpace(text[last - 1])) --last;
    return EncodeUtf8(text.substr(first, last - first));
}

std::optional<std::string> NormalizeDisplayName(const std::string& name, std::string& why) {
    if (SanitizeUtf8(name) != name) {
        why = "The DisplayName field must be UTF-8 text.";
        return std::nullopt;
    }
    // A name of spaces alone passes as an empty string, not as a refusal, so the caller's length
    // check has to catch it.
    auto normal = Map(TrimDisplayName(name), kNfkc);
    if (!normal) {
        why = "The DisplayName field must be UTF-8 text.";
        return std::nullopt;
    }
    // Checked after normalising as well: compatibility forms may decompose into anything.
    for (const std::string* text : {&name, static_cast<const std::string*>(&*normal)}) {
        for (char32_t c : DecodeUtf8(*text)) {
            if (IsRefused(c)) {
                why = "The DisplayName field may not contain control, invisible or direction characters.";
                return std::nullopt;
            }
        }
    }
    // Trimmed again because NFKC can produce a space at the edge: U+00A8 becomes a space followed
    // by a combining diaeresis.
    return TrimDisplayName(*normal);
}

std::string DisplayNameKey(const std::string& name) {
    // Stored names from before the rules may hold anything: a text utf8proc refuses keys as it is.
    const std::string trimmed = TrimDisplayName(name);
    // The second trim matters when an ignorable character hid a space. With U+200B before " Bob"
    // the first trim stops at U+200B, the mapping drops it, and only then can the space go.
    return TrimDisplayName(Map(trimmed, kNfkcCasefold).value_or(trimmed));
}

NameKeyPlan PlanDisplayNameKeys(std::vector<NamedPlayer> players) {
    // Oldest first, so the first player to reach a key is its rightful holder. If id 7 "Bob" was
    // created at 100 and id 3 "BOB" at 200, id 7 gets "bob" and id 3 is reported.
    std::sort(players.begin(), players.end(), [](const NamedPlayer& a, const NamedPlayer& b) {
        return a.createdMs != b.createdMs ? a.createdMs < b.createdMs : a.id < b.id;
    });
    NameKeyPlan plan;
    // Points into `players`, which must not be reordered or resized from here on.
    std::map<std::string, const NamedPlayer*> holders;
    for (const auto& p : players) {
        std::string key = DisplayNameKey(p.displayName);
        // The key is copied into the map, not moved, because it is still needed for the plan
        // below.
        auto [it, added] = holders.emplace(key, &p);
        if (added) {
            plan.keys.emplace_back(p.id, std::move(key));
            continue;
        }
        plan.report.push_back("display name \"" + EscapedName(p.displayName) + "\" of player " + p.playFabId +
                              " reads as \"" + EscapedName(it->second->displayName) +
                              "\" of the older player " + it->second->playFabId +
                              "; it keeps its name, which no longer reserves the form");
    }
    return plan;
}

std::string EscapedName(const std::string& name) {
    std::string out;
    for (char32_t c : DecodeUtf8(SanitizeUtf8(name))) {
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
            out += static_cast<char>(c);
        } else {
            char code[16];
            std::snprintf(code, sizeof code, "\\u{%04X}", static_cast<unsigned>(c));
            out += code;
        }
    }
    return out;
}

}  // namespace nuxa::server
