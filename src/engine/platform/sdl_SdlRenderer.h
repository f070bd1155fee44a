#pragma once
// The Renderer over SDL_Renderer: a window's renderer, or SDL's software renderer drawing into
// an offscreen surface (headless screenshots, benchmarks). Textures are ARGB with straight alpha,
// scaled linearly. Main thread only.
#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/art/ArtImage.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace nuxa {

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

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    void DrawNineSlice(const Sprite& sprite, const DrawSpriteParams& params);

    SDL_Renderer* renderer;
    SDL_Surface* surface;  // the offscreen target, or null in a window
    bool software;         // textures get smaller levels for cheap smooth shrinking
    // Textures outlive nothing: once the renderer is gone, they must not free themselves.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace nuxa
