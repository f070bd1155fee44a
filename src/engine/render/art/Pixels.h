#pragma once
// Direct pixel work for the effects that cairo's gradients make slow: soft glows, flares and lit
// spheres. Everything here reads and writes premultiplied 0xAARRGGBB pixels.
#include <algorithm>
#include <cstdint>

#include "engine/render/art/Canvas.h"
#include "engine/render/art/Color.h"

namespace nuxa::art {

struct PixelView {
    uint32_t* data;
    int width, height, stride;  // stride in pixels

    uint32_t& At(int x, int y) const { return data[static_cast<long>(y) * stride + x]; }
    // Flushes cairo's pending drawing first; call Canvas::MarkDirty before cairo draws again.
    static PixelView Of(Canvas& canvas);
    static PixelView Of(ArtImage& opaqueImage);
};

// Paints colour c at coverage a (0..1) over one pixel.
[[gnu::always_inline]] inline void BlendOver(uint32_t& pixel, Color c, double a) {
    if (a <= 0) return;
    const float fa = a >= 1 ? 1.0f : static_cast<float>(a), k = 1 - fa, s = 255.0f * fa;
    const uint32_t p = pixel;
    const float r = std::clamp(static_cast<float>(c.r), 0.0f, 1.0f) * s + ((p >> 16) & 0xff) * k + 0.5f;
    const float g = std::clamp(static_cast<float>(c.g), 0.0f, 1.0f) * s + ((p >> 8) & 0xff) * k + 0.5f;
    const float b = std::clamp(static_cast<float>(c.b), 0.0f, 1.0f) * s + (p & 0xff) * k + 0.5f;
    pixel = static_cast<uint32_t>(s + (p >> 24) * k + 0.5f) << 24 | static_cast<uint32_t>(r) << 16 |
            static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

// Same fall-off as RadialGlow. With wrapY the glow continues across the top and bottom edges.
void Glow(const PixelView& view, double cx, double cy, double radius, Color c, double alpha,
          bool wrapY = false);
// A thin cross of light through (cx, cy), `reach` pixels each way.
void Flare(const PixelView& view, double cx, double cy, double reach, Color c, double alpha);

struct SphereLook {
    Color atmosphere{1, 1, 1};
    double atmosphereAlpha = 0.0, atmosphereWidth = 0.18;
    Color rim{1, 1, 1};
    double rimStrength = 0.6;
    double ambient = 0.28;  // light left on the night side
    double specular = 0.3;
};

// Lights `surface` (the body's flat colours, drawn unclipped or as a shape) as a sphere centred
// on (cx, cy) of radius r lit from the top-left, and paints it with its atmosphere over `target`.
// The body's outline is the disc, cut further by the surface's own alpha.
void LitSphere(const PixelView& target, const PixelView& surface, double cx, double cy, double r,
               const SphereLook& look);

}  // namespace nuxa::art
