/*
 * Builds a chain of ever smaller pictures: SmallerLevels calls HalveImage on the latest level
 * until the next would be too small. HalveImage weights each colour by its alpha while summing
 * four pixels, then divides by the alpha sum through a shared reciprocal table.
 */
#include "engine/render/ImageLevels.h"

#include <algorithm>
#include <array>

namespace nuxa {
namespace {

// 2^24 / a, so un-premultiplying is a multiply and a shift instead of three divisions; the
// precision keeps a flat colour exactly the same through every level.
const std::array<uint64_t, 1021>& Reciprocals() {
    // The index is a sum of four 8-bit alphas, at most 4 x 255 = 1020. Entry 0 stays 0, and
    // HalveImage does not look it up.
    static const std::array<uint64_t, 1021> table = [] {
        std::array<uint64_t, 1021> t{};
        for (uint64_t a = 1; a < t.size(); ++a) t[a] = ((uint64_t{1} << 24) + a / 2) / a;
        return t;
    }();
    return table;
}

uint32_t Unpremultiply(uint32_t sum, uint64_t reciprocal) {
    // Adding 2^23, half of the divisor, rounds to nearest before the shift; the minimum keeps the
    // result within its 8-bit channel.
    return static_cast<uint32_t>(std::min<uint64_t>(255, (sum * reciprocal + (uint64_t{1} << 23)) >> 24));
}

}  // namespace

ArtImage HalveImage(const ArtImage& image) {
    ArtImage half;
    half.width = std::max(1, image.width / 2);
    half.height = std::max(1, image.height / 2);
    half.pivotX = image.pivotX;
    half.pivotY = image.pivotY;
    half.pixels.resize(static_cast<size_t>(half.width) * half.height);
    const auto& inverse = Reciprocals();
    for (int y = 0; y < half.height; ++y) {
        // The clamp matters when a side is 1 pixel, where both samples read the same row. With a
        // larger odd side the last row is left out: height 5 gives 2, made from rows 0 to 3.
        const int y0 = std::min(2 * y, image.height - 1), y1 = std::min(2 * y + 1, image.height - 1);
        for (int x = 0; x < half.width; ++x) {
            const int x0 = std::min(2 * x, image.width - 1), x1 = std::min(2 * x + 1, image.width - 1);
            uint32_t a = 0, r = 0, g = 0, b = 0;
            for (uint32_t p : {image.At(x0, y0), image.At(x1, y0), image.At(x0, y1), image.At(x1, y1)}) {
                const uint32_t pa = p >> 24;
                a += pa;
                r += ((p >> 16) & 0xFF) * pa;
                g += ((p >> 8) & 0xFF) * pa;
                b += (p & 0xFF) * pa;
            }
            uint32_t out = 0;
            if (a) {
                const uint64_t k = inverse[a];
                // One opaque red pixel beside three clear ones gives a = 255: alpha is 257 / 4 =
                // 64 and red stays 255.
                out = (((a + 2) / 4) << 24) | (Unpremultiply(r, k) << 16) | (Unpremultiply(g, k) << 8) |
                      Unpremultiply(b, k);
            }
            half.pixels[static_cast<size_t>(y) * half.width + x] = out;
        }
    }
    return half;
}

std::vector<ArtImage> SmallerLevels(const ArtImage& image, int minSize) {
    std::vector<ArtImage> levels;
    while (true) {
        const ArtImage& last = levels.empty() ? image : levels.back();
        // A 100 x 64 picture with minSize 16 gives 50 x 32 and 25 x 16, then stops because 16 / 2
        // is below 16. minSize must be at least 1 for the loop to end.
        if (std::min(last.width, last.height) / 2 < minSize) return levels;
        ArtImage next = HalveImage(last);
        levels.push_back(std::move(next));
    }
}

}  // namespace nuxa
