/*
 * Merges two progress strings by splitting each at '+', reading the pieces into entries, folding
 * the backend's entries into the device's list and writing the list out again. Device
 * "S1_T_L3+S2_F+" and backend "S2_T_L1+S3_F+" give "S1_T_L3+S2_T_L1+S3_F+".
 */
#include "game/online/MissionMerge.h"

#include <charconv>
#include <optional>
#include <vector>

namespace nuxa {
namespace {

struct Entry {
    std::string world;  // "S3", or the whole piece when it cannot be read
    bool readable = false;
    bool open = false;
    std::optional<long> mark;
};

// The number must fill the whole text: "12x", an empty text and a value too large for a long all
// give nothing.
std::optional<long> Number(std::string_view text) {
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// "S<id>_T" or "S<id>_F", optionally followed by "_L<number>".
Entry Read(std::string_view piece) {
    // Starts as an unreadable entry holding the whole piece, so each early return below keeps the
    // text for Write to put back unchanged.
    Entry entry{std::string(piece), false, false, std::nullopt};
    const size_t first = piece.find('_');
    if (first == std::string_view::npos || piece.empty() || piece[0] != 'S') return entry;
    std::string_view rest = piece.substr(first + 1);
    const size_t second = rest.find('_');
    const std::string_view flag = rest.substr(0, second);
    if (flag != "T" && flag != "F") return entry;
    if (second != std::string_view::npos) {
        const std::string_view mark = rest.substr(second + 1);
        if (mark.size() < 2 || mark[0] != 'L') return entry;
        entry.mark = Number(mark.substr(1));
        if (!entry.mark) return entry;
    }
    entry.world = std::string(piece.substr(0, first));
    entry.open = flag == "T";
    entry.readable = true;
    return entry;
}

std::vector<Entry> Split(std::string_view text) {
    std::vector<Entry> entries;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('+', start);
        if (end == std::string_view::npos) end = text.size();
        // Empty pieces are skipped, so "S1_T++S2_F" gives two entries. A last piece without a
        // closing '+' is still read.
        if (end > start) entries.push_back(Read(text.substr(start, end - start)));
        start = end + 1;
    }
    return entries;
}

std::string Write(const Entry& entry) {
    if (!entry.readable) return entry.world + "+";
    std::string text = entry.world + (entry.open ? "_T" : "_F");
    if (entry.mark) text += "_L" + std::to_string(*entry.mark);
    return text + "+";
}

}  // namespace

std::string MergeMissionProgress(std::string_view device, std::string_view backend) {
    std::vector<Entry> merged = Split(device);
    for (const Entry& other : Split(backend)) {
        if (!other.readable) continue;
        Entry* same = nullptr;
        for (Entry& entry : merged) {
            if (entry.readable && entry.world == other.world) {
                same = &entry;
                break;
            }
        }
        // Appending may move the vector's entries, but it happens only when no pointer into it is
        // held. A world repeated in the backend's copy then finds its appended entry and is folded
        // into it.
        if (!same) {
            merged.push_back(other);
            continue;
        }
        same->open = same->open || other.open;
        // An entry without a mark takes over any mark, even 0; otherwise only a larger one
        // replaces it.
        if (other.mark && (!same->mark || *other.mark > *same->mark)) same->mark = other.mark;
    }
    std::string text;
    for (const Entry& entry : merged) text += Write(entry);
    return text;
}

}  // namespace nuxa
