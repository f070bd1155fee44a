/*
 * Checks the making of smaller copies of an image: one halving step with its colour mixing, then
 * the chain of levels with the point where it ends. Pixels hold straight alpha, so colours have to
 * be weighted by alpha when they are averaged.
 */
#include <gtest/gtest.h>

#include "engine/render/ImageLevels.h"

namespace nuxa {
namespace {

ArtImage Filled(int w, int h, uint32_t pixel) {
    ArtImage image;
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<size_t>(w) * h, pixel);
    return image;
}

TEST(ImageLevels, HalvingKeepsColourAtSoftEdges) {
    struct Case {
        const char* what;
        uint32_t a, b, expected;
    };
    // In "edge", two opaque red and two clear pixels average to alpha 127.5, and red stays full
    // because clear pixels carry no weight. A plain average would raise green and blue to about
    // 127.
    const Case cases[] = {
        // Transparent white beside opaque red must not turn the edge pink (straight alpha).
        {"edge", 0xFFFF0000, 0x00FFFFFF, 0x7FFF0000},
        {"flat", 0xFF808080, 0xFF808080, 0xFF808080},
        {"empty", 0x00FFFFFF, 0x00000000, 0x00000000},
        {"mix", 0xFF0000FF, 0xFFFF0000, 0xFF7F007F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArtImage image = Filled(2, 2, c.a);
        // Puts the second colour on one diagonal of the 2x2 image, so each row and each column
        // holds both colours.
        image.pixels[1] = image.pixels[2] = c.b;
        const ArtImage half = HalveImage(image);
        ASSERT_EQ(half.width, 1);
        ASSERT_EQ(half.height, 1);
        const uint32_t got = half.pixels[0];
        // Channels are compared one at a time, because a tolerance of one on the whole number
        // would cover only the lowest channel.
        for (int shift : {24, 16, 8, 0}) {
            EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF),
                        static_cast<int>((c.expected >> shift) & 0xFF), 1)
                << std::hex << got;
        }
    }
}

TEST(ImageLevels, LevelsHalveDownToTheSmallestSide) {
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> sizes;
    };
    // Odd sides round down, as in 135 to 67 and 33 to 16. A level with a side of 16 is still made,
    // but 192 stops at 24 because the next would be 12, and 20x300 gets none since its short side
    // would be 10.
    const Case cases[] = {
        {192, 192, {{96, 96}, {48, 48}, {24, 24}}},
        {540, 960, {{270, 480}, {135, 240}, {67, 120}, {33, 60}, {16, 30}}},
        {64, 40, {{32, 20}}},
        {20, 300, {}},
        {3, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const auto levels = SmallerLevels(Filled(c.w, c.h, 0xFF123456));
        ASSERT_EQ(levels.size(), c.sizes.size());
        for (size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i].width, c.sizes[i].first);
            EXPECT_EQ(levels[i].height, c.sizes[i].second);
            EXPECT_EQ(levels[i].pixels.size(), static_cast<size_t>(levels[i].width) * levels[i].height);
            // The last pixel is the corner where rounding an odd side could go wrong, and a plain
            // image must keep its exact colour there.
            EXPECT_EQ(levels[i].pixels.back(), 0xFF123456u);
        }
    }
}

}  // namespace
}  // namespace nuxa
