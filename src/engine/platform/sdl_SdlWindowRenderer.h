#pragma once
// The renderer of a window with a GPU behind it: every draw goes straight to SDL_Renderer,
// which scales, turns, tints and blends on the GPU; textures have no smaller levels. It draws
// on any SDL render driver, SDL's software one too (which the tests use), but a window without
// a GPU gets the offscreen renderer instead (see SdlRenderer::ForWindow).
#include <memory>

#include "engine/platform/sdl_SdlRenderer.h"

namespace nuxa {

class SdlWindowRenderer : public SdlRenderer {
public:
    // Takes `renderer` (destroyed with this).
    explicit SdlWindowRenderer(SDL_Renderer* renderer) : SdlRenderer(renderer) {}

    void Present() override;

private:
    void DrawRegion(const Sprite& sprite, SDL_Rect source, const DrawSpriteParams& params) override;
    void DrawNineSlice(const Sprite& sprite, const DrawSpriteParams& params) override;
};

}  // namespace nuxa
