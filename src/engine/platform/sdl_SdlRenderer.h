#pragma once
// The Renderer over SDL_Renderer: a window's renderer, or SDL's software renderer drawing into
// an offscreen surface (headless screenshots, benchmarks). Textures are ARGB with straight alpha,
// scaled linearly. On the software renderer, what is drawn scaled, tinted or nine-sliced the
// same way frame after frame is drawn from a copy made that way once (PreparedCopies), since
// SDL's software scaling and tinting cost several times a plain copy; offscreen, those copies
// are kept premultiplied and blended into the frame by BlendRows, again several times faster
// than SDL's blending. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/PreparedCopies.h"
#include "engine/render/Renderer.h"
#include "engine/render/art/ArtImage.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace nuxa {

struct SdlPreparedCopy;

class SdlRenderer : public Renderer {
public:
    // A renderer for a window (accelerated when available, else software). Null on failure
    // (logged).
    static std::unique_ptr<SdlRenderer> ForWindow(SDL_Window* window);
    // The software renderer into a width x height offscreen surface. Null on failure (logged).
    static std::unique_ptr<SdlRenderer> Offscreen(int width, int height);
    ~SdlRenderer() override;

    int Width() const override;
    int Height() const override;
    bool Draws() const override { return true; }

    std::shared_ptr<Texture> CreateTexture(const ArtImage& image) override;
    bool UsesSmallerLevels() const override { return software; }
    std::shared_ptr<Texture> CreateTextureWithLevels(const ArtImage& image,
                                                     std::vector<ArtImage> smallerLevels) override;

    void Clear(Color color) override;
    void DrawSprite(const Sprite& sprite, const DrawSpriteParams& params) override;
    void DrawSpritePart(const Sprite& sprite, float u0, float v0, float u1, float v1,
                        const DrawSpriteParams& params) override;
    void FillRect(Rect destination, Color color) override;
    void SetClip(std::optional<Rect> clip) override;
    bool SaveScreenshot(const std::string& pngPath) override;
    void Present() override;

    // The frame drawn so far (before Present), opaque; empty on failure (logged).
    ArtImage ReadFrame();
    // The name of the SDL render driver in use ("software", "opengl", ...).
    std::string DriverName() const;
    // How many prepared copies are kept (tests).
    size_t PreparedCopiesKept() const { return copies.CopiesKept(); }

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    void DrawNineSlice(const Sprite& sprite, const DrawSpriteParams& params);
    void DrawRegion(const Sprite& sprite, SDL_Rect source, const DrawSpriteParams& params);
    // Draws the copy prepared for `key` (its last word left for the tint) in place of a draw of
    // `source` by params; false when there is none yet (draw directly). draw() draws `source` into
    // a fresh copy, which it sees as the whole frame. `scaled`: a copy without the tint is worth
    // having too, for a tint that changes every frame.
    template <class Draw>
    bool DrawPrepared(PreparedKey key, int width, int height, bool scaled, SDL_Texture* source, bool opaque,
                      int scaleMode, const DrawSpriteParams& params, Draw&& draw);
    // `premultiplied`: draw() leaves premultiplied pixels (it blends over the clear copy).
    template <class Draw>
    std::shared_ptr<SdlPreparedCopy> MakeCopy(int width, int height, bool premultiplied, Draw&& draw);
    // A turned or flipped draw offscreen from a copy turned that way; false when there is none yet.
    bool DrawTurned(SDL_Texture* source, uint64_t id, size_t level, bool opaque, SDL_Rect region, int destW,
                    int destH, const DrawSpriteParams& params);
    // Whether a draw by params can be blended by BlendRows straight into the offscreen frame.
    bool BlendsItself(const DrawSpriteParams& params) const;
    // `tint` (0xAARRGGBB, straight) modulates the copy on the way; white leaves it as it is.
    void BlendCopy(const SdlPreparedCopy& copy, int x, int y, BlendMode blend, uint32_t tint = 0xFFFFFFFFu);
    void ClearNow();
    struct PixelBox {
        int x0, y0, x1, y1;
    };
    // The frame's pixels that draws may change (the clip within the frame).
    PixelBox FrameClip() const;
    uint32_t* FrameRow(int y) const;  // offscreen only

    SDL_Renderer* renderer;
    SDL_Surface* surface;  // the offscreen target, or null in a window
    bool software;         // textures get smaller levels for cheap smooth shrinking
    // Textures outlive nothing: once the renderer is gone, they must not free themselves.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    PreparedCopies<std::shared_ptr<SdlPreparedCopy>> copies;
    std::optional<Rect> clip;  // as last set, in pixels
    std::optional<Color> pendingClear;
    std::vector<uint32_t> tintedRow;  // scratch for BlendCopy
};

}  // namespace nuxa
