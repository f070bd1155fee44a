/*
 * Checks the integer row blending against the same formulas worked out in doubles. Source pixels
 * start with straight alpha and are premultiplied first, since Over, Add and FillOver take
 * premultiplied sources. Their results are compared channel by channel, with alpha in the top byte
 * followed by red, green and blue.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/BlendRows.h"

namespace nuxa {
namespace {

int Channel(uint32_t p, int shift) {
    return static_cast<int>((p >> shift) & 0xFF);
}

uint32_t Pixel(int a, int r, int g, int b) {
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

// Every alpha, over and under a spread of colours, against straight-alpha blending in doubles.
TEST(BlendRows, MatchStraightAlphaBlendingWithinOne) {
    std::vector<uint32_t> sources, destinations;
    // 256 alphas with 7 colour values each give 1792 pixel pairs. The multiplications masked with
    // 0xFF scatter the destination values, so source and destination do not move in step.
    for (int a = 0; a < 256; ++a) {
        for (int c : {0, 1, 77, 128, 200, 254, 255}) {
            sources.push_back(Pixel(a, c, 255 - c, (c * 3) & 0xFF));
            destinations.push_back(Pixel((a * 7) & 0xFF, (c * 5) & 0xFF, c, 255 - c));
        }
    }
    const int n = static_cast<int>(sources.size());
    std::vector<uint32_t> premultiplied = sources;
    BlendRows::PremultiplyRow(premultiplied.data(), n);
    std::vector<uint32_t> over = destinations, added = destinations;
    BlendRows::Over(over.data(), premultiplied.data(), n);
    BlendRows::Add(added.data(), premultiplied.data(), n);

    for (int i = 0; i < n; ++i) {
        const uint32_t s = sources[i], d = destinations[i];
        const double sa = Channel(s, 24) / 255.0;
        SCOPED_TRACE(testing::Message() << std::hex << "src " << s << " dst " << d);
        for (int shift : {16, 8, 0}) {
            const double sc = Channel(s, shift), dc = Channel(d, shift);
            // The zero tolerance asks for exact rounding: colour 200 at alpha 128 is 200 * 128 /
            // 255 = 100.39, so 100. The blends below may be off by one.
            EXPECT_NEAR(Channel(premultiplied[i], shift), std::lround(sc * sa), 0);
            EXPECT_NEAR(Channel(over[i], shift), sc * sa + dc * (1 - sa), 1);
            // Sums above 255 must stop at 255 and not wrap round into the neighbouring channel.
            EXPECT_NEAR(Channel(added[i], shift), std::min(255.0, sc * sa + dc), 1);
        }
        EXPECT_NEAR(Channel(over[i], 24), Channel(s, 24) + Channel(d, 24) * (1 - sa), 1);
        // Adding light changes the colours only, so the destination keeps its own alpha exactly.
        EXPECT_EQ(Channel(added[i], 24), Channel(d, 24));
    }
}

TEST(BlendRows, FillOverIsOverWithOneColour) {
    for (uint32_t colour : {Pixel(18, 255, 255, 255), Pixel(128, 10, 200, 90), Pixel(255, 1, 2, 3), 0u}) {
        SCOPED_TRACE(colour);
        std::vector<uint32_t> row = {Pixel(255, 0, 0, 0), Pixel(255, 255, 255, 255), Pixel(0, 0, 0, 0),
                                     Pixel(90, 12, 34, 56), Pixel(255, 100, 150, 200)};
        std::vector<uint32_t> expected = row;
        const uint32_t premultiplied = BlendRows::Premultiply(colour);
        // A row filled with one colour turns Over into the reference for FillOver, and the two
        // must agree to the bit, with no tolerance.
        const std::vector<uint32_t> same(row.size(), premultiplied);
        BlendRows::Over(expected.data(), same.data(), static_cast<int>(row.size()));
        BlendRows::FillOver(row.data(), premultiplied, static_cast<int>(row.size()));
        EXPECT_EQ(row, expected);
    }
}

}  // namespace
}  // namespace nuxa
