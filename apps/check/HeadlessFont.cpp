// The checking game's font: text is laid out with fixed metrics instead of the packaged font's,
// which only moves pictures of text. Nothing a round's play depends on reads them: buttons are
// hit by their rectangles, never by their text.
#include "engine/render/Font.h"

#include <algorithm>

#include "engine/render/art/ArtImage.h"

namespace nuxa {
namespace {

int Characters(std::string_view utf8) {
    return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

int Font::LineHeight(int pixelSize) {
    return std::max(1, pixelSize * 5 / 4);
}

Vec2 Font::MeasureLine(std::string_view utf8, int pixelSize) {
    return {static_cast<float>(Characters(utf8) * pixelSize * 3 / 5), static_cast<float>(LineHeight(pixelSize))};
}

ArtImage Font::RenderLine(std::string_view utf8, int pixelSize) {
    // Transparent, of the measured size: a check draws into no picture.
    ArtImage image;
    const Vec2 size = MeasureLine(utf8, pixelSize);
    image.width = static_cast<int>(size.x);
    image.height = image.width > 0 ? static_cast<int>(size.y) : 0;
    image.pixels.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height), 0u);
    return image;
}

}  // namespace nuxa
