#pragma once
// The drawing seam between the engine and a platform. The SDL renderer draws for real (window,
// or an offscreen software target for screenshots); the null renderer draws nothing but keeps
// sizes, for fast headless runs. Coordinates are screen pixels with the origin at the TOP left
// (as the platform draws); world and UI code convert before calling.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace nuxa {

struct ArtImage;

class Texture {
public:
    virtual ~Texture() = default;
    int width = 0;
    int height = 0;
};

// A picture to draw: a region of a texture, its pivot (0..1 from the bottom left), how many
// pixels make a world unit, and nine-slice borders in pixels (left, bottom, right, top).
struct Sprite {
    std::shared_ptr<Texture> texture;
    std::string name;
    Rect region{};  // in texture pixels, origin top left
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    bool HasBorder() const { return borderLeft + borderBottom + borderRight + borderTop > 0; }
    Vec2 WorldSize() const { return {region.width / pixelsPerUnit, region.height / pixelsPerUnit}; }
};

enum class BlendMode { Alpha, Additive };

struct DrawSpriteParams {
    Rect destination{};      // screen pixels, top-left origin, before rotation
    float angleDegrees = 0;  // clockwise on screen, about `center`
    Vec2 center{};           // rotation centre inside the destination, in pixels
    Color tint = Color::white();
    bool flipX = false, flipY = false;
    BlendMode blend = BlendMode::Alpha;
    // A sprite with borders is drawn nine-sliced (corners keep their size, edges and middle
    // stretch) unless this is false; the borders are drawn at borderScale times their pixels
    // (the canvas scale). Rotation and flips do not apply to nine-sliced drawing.
    bool sliced = true;
    float borderScale = 1;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Draws for real (false for the null renderer: callers may skip work that only shows).
    virtual bool Draws() const = 0;

    virtual std::shared_ptr<Texture> CreateTexture(const ArtImage& image) = 0;
    // Whether textures carry smaller copies (engine/render/ImageLevels.h) for shrinking; the
    // sprite library then makes them on its worker threads and hands them over here.
    virtual bool UsesSmallerLevels() const { return false; }
    virtual std::shared_ptr<Texture> CreateTextureWithLevels(const ArtImage& image,
                                                             std::vector<ArtImage> smallerLevels) {
        (void)smallerLevels;
        return CreateTexture(image);
    }

    virtual void Clear(Color color) = 0;
    virtual void DrawSprite(const Sprite& sprite, const DrawSpriteParams& params) = 0;
    // Only the part [u0,v0]-[u1,v1] (0..1 of the sprite's region, u from the left, v from the
    // bottom) into `destination`, for fills. Never nine-sliced.
    virtual void DrawSpritePart(const Sprite& sprite, float u0, float v0, float u1, float v1,
                                const DrawSpriteParams& params) = 0;
    virtual void FillRect(Rect destination, Color color) = 0;
    // Clips later draws to a rectangle (scroll views); nullopt clears it.
    virtual void SetClip(std::optional<Rect> clip) = 0;

    // Reads the frame drawn so far (before Present) and writes it as PNG; false on failure.
    virtual bool SaveScreenshot(const std::string& pngPath) = 0;
    virtual void Present() = 0;
};

}  // namespace nuxa
