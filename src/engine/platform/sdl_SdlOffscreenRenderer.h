#pragma once
// The renderer that draws with SDL's software renderer into a frame in memory: headless
// screenshots and benchmarks, and a window without a GPU (the frame is then the window's own
// surface, and Present shows it). Textures carry smaller levels for cheap smooth shrinking.
// What is drawn scaled, tinted, turned or nine-sliced the same way frame after frame is drawn
// from a copy made that way once (PreparedCopies), since SDL's software scaling, tinting and
// turning cost several times a plain copy; the copies are kept premultiplied and blended into
// the frame by BlendRows, again several times faster than SDL's blending. Main thread only.
#include <memory>
#include <vector>

#include "engine/platform/sdl_SdlRenderer.h"
#include "engine/render/PreparedCopies.h"

struct SDL_Surface;

namespace nuxa {

struct SdlPreparedCopy;

class SdlOffscreenRenderer : public SdlRenderer {
public:
    // Into a width x height frame of its own. Null on failure (logged).
    static std::unique_ptr<SdlOffscreenRenderer> Create(int width, int height);
    // Into the window's surface, which follows the window's size. Null (logged) when SDL has
    // no software renderer for the window or its surface is not 32-bit RGB.
    static std::unique_ptr<SdlOffscreenRenderer> ForWindowSurface(SDL_Window* window);
    ~SdlOffscreenRenderer() override;

    bool UsesSmallerLevels() const override { return true; }
    void FillRect(Rect destination, Color color) override;
    void Present() override;

    // How many prepared copies are kept (tests).
    size_t PreparedCopiesKept() const { return copies.CopiesKept(); }

private:
    // Draws into `frame`, owned when `ownedFrame`, else the surface of `window`.
    SdlOffscreenRenderer(SDL_Renderer* renderer, SDL_Surface* ownedFrame, SDL_Window* window);

    void DrawRegion(const Sprite& sprite, SDL_Rect source, const DrawSpriteParams& params) override;
    void DrawNineSlice(const Sprite& sprite, const DrawSpriteParams& params) override;
    // Draws the copy prepared for `key` (its last word left for the tint) in place of a draw by
    // params; false when there is none yet (draw directly). draw() draws the picture, prepared
    // by SDL for the draw, into a fresh copy, which it sees as the whole frame. `scaled`: a copy
    // without the tint is worth having too, for a tint that changes every frame.
    template <class Draw>
    bool DrawPrepared(PreparedKey key, int width, int height, bool scaled, const Chosen& chosen,
                      const DrawSpriteParams& params, Draw&& draw);
    // `premultiplied`: draw() leaves premultiplied pixels (it blends over the clear copy).
    template <class Draw>
    std::shared_ptr<SdlPreparedCopy> MakeCopy(int width, int height, bool premultiplied, Draw&& draw);
    // A turned or flipped draw from a copy turned that way; false when there is none yet.
    bool DrawTurned(const Chosen& chosen, SDL_Rect region, int destW, int destH,
                    const DrawSpriteParams& params);
    // `tint` (0xAARRGGBB, straight) modulates the copy on the way; white leaves it as it is.
    void BlendCopy(const SdlPreparedCopy& copy, int x, int y, BlendMode blend, uint32_t tint = 0xFFFFFFFFu);
    struct PixelBox {
        int x0, y0, x1, y1;
    };
    // The frame's pixels that draws may change (the clip within the frame).
    PixelBox FrameClip(const SDL_Surface& frame) const;
    SDL_Surface* Frame() const;
    static uint32_t TintBytes(Color tint);

    SDL_Surface* ownedFrame;
    SDL_Window* window;
    PreparedCopies<std::shared_ptr<SdlPreparedCopy>> copies;
    std::vector<uint32_t> tintedRow;  // scratch for BlendCopy
};

}  // namespace nuxa
