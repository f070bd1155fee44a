#pragma once
// The sprites of the art kit by picture name ("PlayerStar/3", "Icon/Pause", "Panel", ...).
// A sprite has its size, pivot and borders at once (the kit describes a picture without drawing
// it); its pixels are drawn when it is first shown, or ahead on background threads for what a
// scene asks for with Prepare, and become a texture on the renderer when first shown. Nothing is
// drawn for a renderer that does not draw (headless). The drawn pixels are dropped once they are
// a texture, so a picture is kept once.
// The world art is drawn for a 540 x 960 screen showing 10 units of height, so a sprite's
// pixelsPerUnit is kPixelsPerUnit: a 192-pixel star is 2 units across at scale 1.
// Main thread only (the background drawing is internal).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Renderer.h"

namespace nuxa {

class Sprites {
public:
    static constexpr float kPixelsPerUnit = 96;

    // The platform sets its renderer at start-up (and clears it before the renderer goes).
    // Textures belong to the renderer that made them: a change of renderer drops them, and each
    // picture is drawn again when next shown.
    static void SetRenderer(Renderer* renderer);
    static Renderer* CurrentRenderer();

    // The sprite, or null (logged once) for an unknown picture name. The same sprite each time.
    static std::shared_ptr<Sprite> Get(std::string_view name);
    // Draws these pictures on background threads, so showing them later costs no drawing (a
    // loading screen asks for what comes next and shows Progress). Unknown names are logged.
    static void Prepare(const std::vector<std::string>& names);
    // The pictures handed out by Get that are not drawn yet, scenery left out (a scene asks for
    // the scenery of every world and shows one): what the scene may show next.
    static std::vector<std::string> AskedFor();
    // Whether the picture can be shown without drawing it first.
    static bool IsReady(std::string_view name);
    // The share of the pictures asked for by Prepare that are drawn, 0..1 (1 when none asked).
    static float Progress();
    // Waits until every picture asked for by Prepare is drawn.
    static void FinishPreparing();
    // Runs `draw` against a renderer that only notes what it is asked to show, then Prepares the
    // pictures of the kit among them that are not drawn yet and waits for them: a frame that
    // shows many new pictures has them drawn side by side instead of one after another.
    static void PrepareShown(const std::function<void(Renderer&)>& draw);
    // Draws the whole kit now (benchmarks that time frames without any drawing in them).
    static void Preload();

    // A sprite of any picture (text lines, test images) on the current renderer; not cached.
    static std::shared_ptr<Sprite> FromImage(const ArtImage& image, std::string_view name = {});
    // The texture of a sprite of the kit on the current renderer, drawing its picture now when it
    // is not drawn yet (renderers call this when they first draw a sprite without a texture).
    static Texture* TextureOf(const Sprite& sprite);
    static void Clear();
};

}  // namespace nuxa
