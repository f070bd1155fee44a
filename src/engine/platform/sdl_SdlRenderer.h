#pragma once
// The Renderer over SDL_Renderer, and what its two kinds share: textures (ARGB with straight
// alpha, scaled linearly, with smaller levels where the kind wants them), tint and blending,
// the nine-slice layout, clearing, clipping, reading the frame. SdlWindowRenderer draws in a
// window through the GPU; SdlOffscreenRenderer draws with SDL's software renderer into a frame
// in memory (headless screenshots, benchmarks, and a window without a GPU). Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/art/ArtImage.h"

struct SDL_Rect;
struct SDL_FRect;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace nuxa {

class SdlRenderer : public Renderer {
public:
    // The renderer for a window: SdlWindowRenderer where SDL has a renderer on a GPU, else the
    // offscreen renderer drawing into the window's surface. Null on failure (logged).
    static std::unique_ptr<SdlRenderer> ForWindow(SDL_Window* window);
    ~SdlRenderer() override;

    int Width() const override;
    int Height() const override;
    bool Draws() const override { return true; }

    std::shared_ptr<Texture> CreateTexture(const ArtImage& image) override;
    std::shared_ptr<Texture> CreateTextureWithLevels(const ArtImage& image,
                                                     std::vector<ArtImage> smallerLevels) override;

    void Clear(Color color) override;
    void DrawSprite(const Sprite& sprite, const DrawSpriteParams& params) override;
    void DrawSpritePart(const Sprite& sprite, float u0, float v0, float u1, float v1,
                        const DrawSpriteParams& params) override;
    void FillRect(Rect destination, Color color) override;
    void SetClip(std::optional<Rect> clip) override;
    bool SaveScreenshot(const std::string& pngPath) override;

    // The frame drawn so far (before Present), opaque; empty on failure (logged).
    ArtImage ReadFrame();
    // The name of the SDL render driver in use ("software", "opengl", ...).
    std::string DriverName() const;

protected:
    // Takes `renderer` (destroyed with this).
    explicit SdlRenderer(SDL_Renderer* renderer);
    // Destroys the SDL renderer now (its textures with it), for a kind that must free what the
    // renderer draws into after it; the base's destructor then has nothing left to do.
    void DestroyRenderer();

    // The texture level chosen for a draw (see Prepare), and what the picture it belongs to is.
    struct Chosen {
        SDL_Texture* texture = nullptr;
        size_t level = 0;
        uint64_t id = 0;  // names the picture in keys; never reused, unlike an address
        bool opaque = false;
    };
    // Picks the texture level for drawing `source` (level-0 pixels) at the destination size,
    // scales `source` to it, and sets tint, blending and filtering for the draw. With levels, a
    // small sprite is sampled from the level nearest above its size, so the cheap nearest-pixel
    // scaling still looks smooth. No texture: nothing to draw.
    static Chosen Prepare(const Sprite& sprite, const DrawSpriteParams& params, SDL_Rect& source, float destW,
                          float destH);
    static uint8_t ToByte(float v);                     // 0..1 to 0..255
    static int FlipOf(const DrawSpriteParams& params);  // SDL_RendererFlip
    // Tint and blending for a draw of `texture` (a picture, or a copy made of it).
    static void SetLook(SDL_Texture* texture, const DrawSpriteParams& params, bool opaque);
    // Copies `source` of `texture` to `dest`, turned and flipped by params.
    void Copy(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& dest,
              const DrawSpriteParams& params);

    // Where the nine pieces of a sliced draw come from (picture pixels) and go (frame pixels,
    // whole, so neighbouring pieces meet without overlap or gap).
    struct NineSlice {
        int sx[4], sy[4];
        float dx[4], dy[4];
        int Width() const { return static_cast<int>(dx[3] - dx[0]); }
        int Height() const { return static_cast<int>(dy[3] - dy[0]); }
    };
    static NineSlice LayOut(const Sprite& sprite, const DrawSpriteParams& params);
    // Draws the pieces, moved by (-x0, -y0).
    void DrawPieces(SDL_Texture* texture, const NineSlice& slices, float x0, float y0);

    virtual void DrawRegion(const Sprite& sprite, SDL_Rect source, const DrawSpriteParams& params) = 0;
    virtual void DrawNineSlice(const Sprite& sprite, const DrawSpriteParams& params) = 0;

    // Clears now when a clear is held back (see Clear); every draw calls this first.
    void ClearNow();

    SDL_Renderer* renderer;
    std::optional<Rect> clip;  // as last set, in pixels
    std::optional<Color> pendingClear;

private:
    // Textures outlive nothing: once the renderer is gone, they must not free themselves.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace nuxa
