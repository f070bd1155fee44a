#include "engine/render/ImageLevels.h"

#include <algorithm>
#include <array>

namespace nuxa {
namespace {

// 65536 / a, so un-premultiplying is a multiply and a shift instead of three divisions.
const std::array<uint32_t, 1021>& Reciprocals() {
    static const std::array<uint32_t, 1021> table = [] {
        std::array<uint32_t, 1021> t{};
        for (uint32_t a = 1; a < t.size(); ++a) t[a] = (65536u + a / 2) / a;
        return t;
    }();
    return table;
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
                const uint32_t k = inverse[a];
                out = ((a / 4) << 24) | (std::min(255u, (r * k) >> 16) << 16) | (std::min(255u, (g * k) >> 16) << 8) |
                      std::min(255u, (b * k) >> 16);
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
        if (std::min(last.width, last.height) / 2 < minSize) return levels;
        ArtImage next = HalveImage(last);
        levels.push_back(std::move(next));
    }
}

}  // namespace nuxa
