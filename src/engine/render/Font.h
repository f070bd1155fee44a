#pragma once
// The game's one font (the packaged "Fonts/Main", with "Fonts/Fallback" for missing glyphs, then
// the system's wide-coverage and colour emoji fonts where installed, read at run time and never
// packaged): measuring and rasterising single lines of UTF-8 text. A character that no font has
// is drawn as a replacement mark. Colour emoji keep their colours (the draw's tint still
// multiplies them). Works without a window (headless runs still lay text out). Implemented
// over the platform's font library; main thread only.
#include <string_view>

#include "engine/core/Math.h"

namespace nuxa {

struct ArtImage;

class Font {
public:
    // Size in pixels of one line of text at a pixel size (height = line height).
    static Vec2 MeasureLine(std::string_view utf8, int pixelSize);
    static int LineHeight(int pixelSize);
    // White text on transparent ground (tint it when drawing), straight alpha. An empty line
    // gives an image of no width (nothing to make a texture of).
    static ArtImage RenderLine(std::string_view utf8, int pixelSize);
};

}  // namespace nuxa
