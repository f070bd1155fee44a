/*
 * Paints light effects straight into 32-bit pixel memory, without going through cairo's drawing
 * calls. A PixelView wraps either a Canvas or an ArtImage, so the same loops serve both. Glow and
 * Flare blend a colour over what is already there, while LitSphere takes a flat picture from one
 * view and writes it, shaded as a ball, to another. Two lookup tables, built on first use and then
 * shared, spare the inner loops a square root, an exponential and a division.
 */
#include "engine/render/art/Pixels.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace nuxa::art {
namespace {

// exp(-t^2 * 5) * (1 - t^3), looked up by t^2 so no square root is needed per pixel.
const std::array<float, 257>& GlowFalloff() {
    // The 257th entry lets Glow read i + 1 when i is 255. It is exactly zero, so the glow ends
    // without a step.
    static const std::array<float, 257> table = [] {
        std::array<float, 257> t{};
        for (int i = 0; i <= 256; ++i) {
            const double t2 = i / 256.0, tt = std::sqrt(t2);
            t[i] = static_cast<float>(std::exp(-t2 * 5.0) * (1 - tt * t2));
        }
        return t;
    }();
    return table;
}

const std::array<float, 256>& Reciprocal() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        // Entry 0 stays 0. Multiplying a premultiplied byte by the entry for its alpha gives a
        // straight colour from 0 to 1: byte 64 at alpha 128 gives 0.5.
        for (int i = 1; i < 256; ++i) t[i] = 1.0f / i;
        return t;
    }();
    return table;
}

}  // namespace

PixelView PixelView::Of(Canvas& canvas) {
    uint32_t* row0 = canvas.Row(0);
    // Cairo reports the stride in bytes and may pad rows, so it is converted to pixels. The view
    // only borrows the canvas memory and must not outlive it.
    return {row0, canvas.Width(), canvas.Height(),
            cairo_image_surface_get_stride(canvas.Surface()) / static_cast<int>(sizeof(uint32_t))};
}

PixelView PixelView::Of(ArtImage& image) {
    // Rows are packed without padding, so the stride equals the width. Resizing the pixel vector
    // would leave the view dangling.
    return {image.pixels.data(), image.width, image.height, image.width};
}

void Glow(const PixelView& view, double cx, double cy, double radius, Color c, double alpha, bool wrapY) {
    if (wrapY) {
        Glow(view, cx, cy, radius, c, alpha, false);
        // A glow crossing the top is drawn again one height lower, so the picture tiles
        // vertically. At height 512, cy = 10 and radius 30, the copy sits at 522 and fills the
        // bottom rows.
        if (cy - radius < 0) Glow(view, cx, cy + view.height, radius, c, alpha, false);
        if (cy + radius > view.height) Glow(view, cx, cy - view.height, radius, c, alpha, false);
        return;
    }
    const auto& falloff = GlowFalloff();
    // Clamping to the view leaves an empty range when the glow lies fully outside it.
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - radius)));
    const int x1 = std::min(view.width - 1, static_cast<int>(std::ceil(cx + radius)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - radius)));
    const int y1 = std::min(view.height - 1, static_cast<int>(std::ceil(cy + radius)));
    // Scales squared distance so that the radius lands on 256, which needs a radius above zero.
    // With radius 10, a pixel 5 away gives 25 * 2.56 = 64.
    const double inv = 256.0 / (radius * radius);
    for (int y = y0; y <= y1; ++y) {
        const double dy = y + 0.5 - cy;
        for (int x = x0; x <= x1; ++x) {
            const double dx = x + 0.5 - cx;
            const double t2 = (dx * dx + dy * dy) * inv;
            if (t2 >= 256) continue;
            const int i = static_cast<int>(t2);
            const double f = falloff[i] + (falloff[i + 1] - falloff[i]) * (t2 - i);
            BlendOver(view.At(x, y), c, alpha * f);
        }
    }
}

void Flare(const PixelView& view, double cx, double cy, double reach, Color c, double alpha) {
    for (int axis = 0; axis < 2; ++axis) {
        for (int i = static_cast<int>(-reach); i <= static_cast<int>(reach); ++i) {
            // Brightness falls with the square of this: at reach 20, ten pixels out leaves 0.25 of
            // alpha on the middle line and 0.075 on its neighbours.
            const double along = 1 - std::abs(i) / reach;
            for (int across = -1; across <= 1; ++across) {
                const int x = static_cast<int>(cx) + (axis == 0 ? i : across);
                int y = static_cast<int>(cy) + (axis == 0 ? across : i);
                // The remainder of a negative number is negative in C++, so the height is added
                // before the second one: -3 at height 512 becomes 509. Arms wrap vertically but
                // are cut off at the sides.
                y = ((y % view.height) + view.height) % view.height;
                if (x < 0 || x >= view.width) continue;
                const double a = alpha * along * along * (across == 0 ? 1.0 : 0.3);
                BlendOver(view.At(x, y), c.Lighter(along * 0.8), a);
            }
        }
    }
}

// Both views share coordinates, so surface must cover the part of target being drawn. Keep them
// separate: haze is blended into target before surface is read. The radius must be above zero.
void LitSphere(const PixelView& target, const PixelView& surface, double cx, double cy, double r,
               const SphereLook& look) {
    const float lx = -0.55f, ly = -0.62f, lz = 0.56f;  // towards the light, normalised
    // Half vector between the light and a viewer looking straight down the z axis, used for the
    // highlight.
    const float hl = std::sqrt(lx * lx + ly * ly + (lz + 1) * (lz + 1));
    const float hx = lx / hl, hy = ly / hl, hz = (lz + 1) / hl;
    const float fr = static_cast<float>(r), invR = 1.0f / fr;
    // The width is a fraction of the radius: r = 100 and 0.1 give an outer radius of 110.
    const float outer = fr * (1 + static_cast<float>(look.atmosphereWidth)), invAtmo = 1.0f / (outer - fr);
    const float atmoAlpha = static_cast<float>(look.atmosphereAlpha),
                ambient = static_cast<float>(look.ambient);
    const float rimStrength = static_cast<float>(look.rimStrength),
                specular = static_cast<float>(look.specular);
    const float rimR = static_cast<float>(look.rim.r), rimG = static_cast<float>(look.rim.g),
                rimB = static_cast<float>(look.rim.b);
    const float atmoR = static_cast<float>(look.atmosphere.r), atmoG = static_cast<float>(look.atmosphere.g),
                atmoB = static_cast<float>(look.atmosphere.b);
    const int x0 = std::max(0, static_cast<int>(cx - outer - 1)),
              x1 = std::min(target.width - 1, static_cast<int>(cx + outer + 1));
    const int y0 = std::max(0, static_cast<int>(cy - outer - 1)),
              y1 = std::min(target.height - 1, static_cast<int>(cy + outer + 1));
    for (int y = y0; y <= y1; ++y) {
        const float dy = static_cast<float>(y + 0.5 - cy);
        for (int x = x0; x <= x1; ++x) {
            const float dx = static_cast<float>(x + 0.5 - cx);
            const float d2 = dx * dx + dy * dy;
            if (d2 >= outer * outer) continue;
            const float d = std::sqrt(d2);
            uint32_t& out = target.At(x, y);
            // Starts one pixel inside the rim so the antialiased body edge blends over haze rather
            // than bare background.
            if (d > fr - 1 && atmoAlpha > 0) {
                const float t = std::max(0.0f, (d - fr) * invAtmo);
                BlendOver(out, look.atmosphere, atmoAlpha * (1 - t) * (1 - t));
            }
            if (d >= fr + 0.5f) continue;
            const uint32_t s = surface.At(x, y);
            const uint32_t sa8 = s >> 24;
            if (sa8 == 0) continue;
            // Gives a one-pixel soft edge: at r = 100, d = 100.2 leaves 0.3, then scaled by the
            // surface alpha.
            const float coverage = std::clamp(fr - d + 0.5f, 0.0f, 1.0f) * sa8 * (1.0f / 255.0f);
            const float unpre = Reciprocal()[sa8];
            const float br = ((s >> 16) & 0xff) * unpre, bg = ((s >> 8) & 0xff) * unpre,
                        bb = (s & 0xff) * unpre;
            const float k = d > fr ? 1.0f / d : invR;  // the half pixel of edge past r faces sideways
            const float nx = dx * k, ny = dy * k;
            const float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
            const float nl = nx * lx + ny * ly + nz * lz;
            // A soft terminator: light wraps a little past the edge of the lit half.
            const float wrap = std::clamp((nl + 0.25f) * 0.8f, 0.0f, 1.0f);
            // The wrapped part reaches zero at nl = -0.25, past the true terminator. The 1.15 gain
            // can push the result above 1, which the later clamp absorbs.
            const float shade = ambient + (1 - ambient) * (0.35f * wrap + 0.65f * std::max(0.0f, nl)) * 1.15f;
            const float h1 = std::max(0.0f, nx * hx + ny * hy + nz * hz), h2 = h1 * h1, h4 = h2 * h2,
                        h8 = h4 * h4;
            // Raises the highlight term to the 24th power by multiplication alone, keeping the
            // spot small.
            const float shine = specular * h8 * h8 * h8;
            // Power 2.5 of the tilt away from the viewer: 0 at the centre, 1 at the silhouette.
            const float e = 1 - nz, edge = e * e * std::sqrt(e);
            const float rim =
                rimStrength * edge * std::clamp(0.25f + (nx * -lx + ny * -ly) * 0.9f, 0.0f, 1.0f);
            const float haze = atmoAlpha * edge * 0.8f;
            const float cr = std::min(1.0f, br * shade + rimR * rim + atmoR * haze + shine);
            const float cg = std::min(1.0f, bg * shade + rimG * rim + atmoG * haze + shine);
            const float cb = std::min(1.0f, bb * shade + rimB * rim + atmoB * haze + shine);
            if (coverage >= 1.0f) {
                // Fully covered pixels skip blending. The clamp to 1 above keeps each channel
                // within its byte, so none spills into the next.
                out = 0xff000000u | static_cast<uint32_t>(cr * 255.0f + 0.5f) << 16 |
                      static_cast<uint32_t>(cg * 255.0f + 0.5f) << 8 |
                      static_cast<uint32_t>(cb * 255.0f + 0.5f);
            } else {
                BlendOver(out, {cr, cg, cb}, coverage);
            }
        }
    }
}

}  // namespace nuxa::art
