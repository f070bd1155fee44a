#pragma once
// Copies of pictures prepared the way they are drawn (scaled to the destination size, nine
// slices put together), for a renderer on which scaling a picture costs far more than copying
// it (SDL's software renderer). What a frame draws at the same size as on an earlier frame gets
// a copy and is then drawn 1:1; a picture whose size animates changes its key every frame and
// keeps being drawn the slow way, without the cost of making copies that are used once.
//
// Copies unused for `framesKept` frames are dropped, and no copy is made while the kept ones
// already hold `pixelBudget` pixels. Keys name their source by an id that is never reused, so a
// copy of a destroyed texture is never handed out for a new one; it just ages out.
// `Copy` owns its resource (moved, destroyed when dropped). Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace nuxa {

struct PreparedKey {
    std::array<int32_t, 20> v{};
    bool operator==(const PreparedKey&) const = default;
};

struct PreparedKeyHash {
    size_t operator()(const PreparedKey& key) const;
};

template <class Copy>
class PreparedCopies {
public:
    explicit PreparedCopies(size_t pixelBudget = size_t{4} << 20, uint64_t framesKept = 60)
        : pixelBudget(pixelBudget), framesKept(framesKept) {}

    // The copy for `key`, or null when it is to be drawn directly this time. A key asked for on
    // an earlier frame too gets its copy now from make(), which returns std::optional<Copy>
    // (nullopt when it cannot be made; the key is then drawn directly until it ages out).
    template <class Make>
    Copy* Get(const PreparedKey& key, size_t pixels, Make&& make) {
        auto [it, added] = entries.try_emplace(key);
        Entry& entry = it->second;
        if (added) {
            entry.firstFrame = frame;
        } else if (!entry.copy && !entry.failed && entry.firstFrame < frame && kept + pixels <= pixelBudget) {
            entry.copy = make();
            entry.failed = !entry.copy;
            if (entry.copy) {
                entry.pixels = pixels;
                kept += pixels;
            }
        }
        entry.lastFrame = frame;
        return entry.copy ? &*entry.copy : nullptr;
    }

    // Ends a frame: drops what was not used for framesKept frames.
    void EndFrame() {
        ++frame;
        for (auto it = entries.begin(); it != entries.end();) {
            if (frame - it->second.lastFrame > framesKept) {
                kept -= it->second.pixels;
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
    }

    void Clear() {
        entries.clear();
        kept = 0;
    }

    size_t PixelsKept() const { return kept; }
    size_t CopiesKept() const {
        size_t n = 0;
        for (const auto& [key, entry] : entries) n += entry.copy ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        std::optional<Copy> copy;
        uint64_t firstFrame = 0, lastFrame = 0;
        size_t pixels = 0;
        bool failed = false;
    };
    std::unordered_map<PreparedKey, Entry, PreparedKeyHash> entries;
    size_t pixelBudget;
    uint64_t framesKept;
    uint64_t frame = 0;
    size_t kept = 0;
};

}  // namespace nuxa
