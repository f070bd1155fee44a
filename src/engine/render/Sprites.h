#pragma once
// The sprites of the art kit by picture name ("PlayerStar/3", "Icon/Pause", "Panel", ...).
// A picture is drawn and made a texture on first use and kept; with a renderer that does not
// draw (headless), sprites still have their sizes and pivots but no pixels are drawn.
#include <memory>
#include <string_view>

#include "engine/render/Renderer.h"

namespace nuxa {

class Sprites {
public:
    // The platform sets its renderer at start-up (and clears it before the renderer goes).
    static void SetRenderer(Renderer* renderer);
    static Renderer* CurrentRenderer();

    // The sprite, or null (logged once) for an unknown picture name.
    static std::shared_ptr<Sprite> Get(std::string_view name);
    // Draws the whole kit now (start-up), so no picture is drawn in the middle of play.
    static void Preload();
    static void Clear();
};

}  // namespace nuxa
