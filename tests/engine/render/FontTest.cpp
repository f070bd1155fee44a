// The font chain: what the packaged faces lack comes from the system's fonts where installed,
// colour emoji keep their colour, and a character no font has still leaves a visible mark.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Font.h"
#include "engine/render/art/ArtImage.h"

namespace nuxa {
namespace {

int InkedPixels(const ArtImage& image) {
    int inked = 0;
    for (uint32_t p : image.pixels) inked += (p >> 24) > 0x40 ? 1 : 0;
    return inked;
}

bool HasColour(const ArtImage& image) {
    for (uint32_t p : image.pixels) {
        if ((p >> 24) < 0x80) continue;
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (std::max({r, g, b}) - std::min({r, g, b}) > 60) return true;
    }
    return false;
}

TEST(Font, ACharacterNoFontHasIsDrawnAsAMarkNotLeftBlank) {
    // A private-use character: no font of the chain draws it.
    const ArtImage image = Font::RenderLine("A\xF4\x8F\xBF\xBD", 48);
    const ArtImage letter = Font::RenderLine("A", 48);
    EXPECT_GT(image.width, letter.width + 10);
    EXPECT_GT(InkedPixels(image), InkedPixels(letter) + 20) << "the missing character left no mark";
}

TEST(Font, EmojiComeInColourFromTheSystemFontAndFitTheLine) {
    if (!std::filesystem::exists("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"))
        GTEST_SKIP() << "no colour emoji font installed (fonts-noto-color-emoji)";
    const ArtImage image = Font::RenderLine("Nova \xF0\x9F\x9A\x80", 48);
    EXPECT_EQ(image.height, Font::LineHeight(48));
    EXPECT_TRUE(HasColour(image)) << "the emoji was drawn as a white shape or a box";
    EXPECT_LT(image.width, Font::LineHeight(48) * 5) << "the emoji was not scaled to the line";
    EXPECT_EQ(Font::MeasureLine("Nova \xF0\x9F\x9A\x80", 48).x, image.width);
}

TEST(Font, WideCoverageTextUsesTheSystemFonts) {
    if (!std::filesystem::exists("/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"))
        GTEST_SKIP() << "no wide-coverage font installed (fonts-droid-fallback)";
    const ArtImage chinese = Font::RenderLine("\xE6\x98\x9F\xE6\x98\x9F", 48);  // two CJK characters
    const ArtImage marks = Font::RenderLine("\xF4\x8F\xBF\xBD\xF4\x8F\xBF\xBD", 48);
    EXPECT_GT(InkedPixels(chinese), 0);
    EXPECT_NE(chinese.pixels, marks.pixels) << "drawn as replacement marks";
}

}  // namespace
}  // namespace nuxa
