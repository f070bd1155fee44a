#pragma once
// The sprites of the art kit by picture name ("PlayerStar/3", "Icon/Pause", "Panel", ...).
// A picture is drawn and made a texture on first use and kept; with a renderer that does not
// draw (headless), sprites still have their sizes and pivots but no pixels are drawn.
// The world art is drawn for a 540 x 960 screen showing 10 units of height, so a sprite's
// pixelsPerUnit is kPixelsPerUnit: a 192-pixel star is 2 units across at scale 1.
#include <memory>
#include <string_view>

#include "engine/render/Renderer.h"

namespace nuxa {

class Sprites {
public:
    static constexpr float kPixelsPerUnit = 96;

    // The platform sets its renderer at start-up (and clears it before the renderer goes).
    static void SetRenderer(Renderer* renderer);
    static Renderer* CurrentRenderer();

    // The sprite, or null (logged once) for an unknown picture name.
    static std::shared_ptr<Sprite> Get(std::string_view name);
    // Draws the whole kit now (start-up, on several threads), so no picture is drawn in the
    // middle of play; each becomes a texture when first asked for.
    static void Preload();
    // A sprite of any picture (text lines, test images) on the current renderer; not cached.
    static std::shared_ptr<Sprite> FromImage(const ArtImage& image, std::string_view name = {});
    static void Clear();
};

}  // namespace nuxa
