/*
 * Turns a sprite, a tint and a fill amount into draw calls on the Renderer. Draw settles the
 * destination rectangle first, fitting the aspect and snapping to pixels, and then draws either
 * the whole sprite or the parts that the fill leaves visible. Horizontal and vertical fills are
 * one part, while a radial fill is a set of strips from RadialParts. Parts are in fractions of the
 * sprite with v counted from the bottom, whereas rectangles have a top-left origin, so v is
 * flipped when a part is placed.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/Sprites.h"

namespace nuxa {
namespace {

// spriteName returns a reference, so the case without a sprite needs a string that outlives the
// call.
const std::string kNoName;

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The largest rectangle of the sprite's aspect that fits in `r`, centred.
Rect FitAspect(Rect r, const Sprite& sprite) {
    // An empty region or rectangle has no usable aspect; returning early avoids a division by
    // zero.
    if (sprite.region.width <= 0 || sprite.region.height <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float aspect = sprite.region.width / sprite.region.height;
    // A 200x100 sprite (aspect 2) in a 300x100 rectangle (aspect 3) keeps the height, becomes 200
    // wide and moves 50 to the right. In a narrower rectangle the width is kept instead.
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        return {r.x + (r.width - w) / 2, r.y, w, r.height};
    }
    const float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) / 2, r.width, h};
}

// Whole-pixel edges: neighbouring pieces (fill strips, slices) then meet without a seam.
Rect Snap(Rect r) {
    const float x0 = std::round(r.x), y0 = std::round(r.y);
    return {x0, y0, std::round(r.x + r.width) - x0, std::round(r.y + r.height) - y0};
}

}  // namespace

void Image::SetSprite(std::string_view name) {
    sprite = Sprites::Get(name);
}

const std::string& Image::spriteName() const {
    return sprite ? sprite->name : kNoName;
}

std::vector<Image::Part> Image::RadialParts(float amount, bool clockwise, int columns, int rows) {
    std::vector<Part> parts;
    if (amount <= 0) return parts;
    if (amount >= 1) return {{0, 0, 1, 1}};
    const float limit = amount * 2 * Mathf::PI;
    for (int c = 0; c < columns; ++c) {
        const float u0 = static_cast<float>(c) / columns, u1 = static_cast<float>(c + 1) / columns;
        const float dx = (u0 + u1) / 2 - 0.5f;
        int runStart = -1;
        // Scans one column from the bottom up and joins neighbouring cells inside the sweep into
        // one strip. The extra pass at r == rows is never inside, so it closes a run that reaches
        // the top edge.
        for (int r = 0; r <= rows; ++r) {
            bool inside = false;
            if (r < rows) {
                const float dy = (r + 0.5f) / rows - 0.5f;
                float angle = std::atan2(clockwise ? dx : -dx, dy);  // 0 at the top
                if (angle < 0) angle += 2 * Mathf::PI;
                // A cell is in or out by the angle of its centre. With 2 columns, 2 rows and a
                // clockwise amount of 0.25, only the top right cell (45 degrees, limit 90) passes,
                // giving the strip {0.5, 0.5, 1, 1}.
                inside = angle <= limit;
            }
            if (inside && runStart < 0) runStart = r;
            if (!inside && runStart >= 0) {
                parts.push_back({u0, static_cast<float>(runStart) / rows, u1, static_cast<float>(r) / rows});
                runStart = -1;
            }
        }
    }
    return parts;
}

void Image::Draw(const UiDrawContext& ctx) {
    const Color tint = Multiply(color, ctx.multiply);
    if (tint.a <= 0.001f || ctx.rect.width <= 0 || ctx.rect.height <= 0) return;
    if (!sprite) {
        ctx.renderer.FillRect(Snap(ctx.rect), tint);
        return;
    }
    const Rect r = Snap(preserveAspect ? FitAspect(ctx.rect, *sprite) : ctx.rect);
    DrawSpriteParams params;
    params.tint = tint;
    params.sliced = sliced;
    params.borderScale = ctx.pixelsPerUnit;

    const float f = Mathf::Clamp01(fillAmount);
    if (fillMethod == FillMethod::None || f >= 1) {
        params.destination = r;
        params.angleDegrees = ctx.angleDegrees;
        params.center = {r.width / 2, r.height / 2};
        ctx.renderer.DrawSprite(*sprite, params);
        return;
    }
    if (f <= 0) return;
    auto drawPart = [&](Part p) {
        // A bottom fill of 0.25 in a rectangle 100 high has v1 = 0.25, so it starts 75 below the
        // top and is 25 high.
        params.destination = Snap({r.x + p.u0 * r.width, r.y + (1 - p.v1) * r.height, (p.u1 - p.u0) * r.width,
                                   (p.v1 - p.v0) * r.height});
        // A thin part can round to zero pixels; there is nothing to draw then.
        if (params.destination.width <= 0 || params.destination.height <= 0) return;
        ctx.renderer.DrawSpritePart(*sprite, p.u0, p.v0, p.u1, p.v1, params);
    };
    switch (fillMethod) {
        case FillMethod::Horizontal:
            drawPart(fillOrigin == FillOrigin::Right ? Part{1 - f, 0, 1, 1} : Part{0, 0, f, 1});
            break;
        case FillMethod::Vertical:
            drawPart(fillOrigin == FillOrigin::Top ? Part{0, 1 - f, 1, 1} : Part{0, 0, 1, f});
            break;
        case FillMethod::Radial360:
            for (const Part& p : RadialParts(f, fillClockwise)) drawPart(p);
            break;
        case FillMethod::None:
            break;
    }
}

}  // namespace nuxa
