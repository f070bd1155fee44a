/*
 * Lays out a label in screen pixels, renders each line to a sprite and draws the sprites with
 * shadow, outline and caret. Draw first calls Relayout, which returns early while its cache key
 * matches; otherwise it resets the cache and breaks the text again. Sprites are made later, on the
 * first draw that really shows something, and are reused until the next reset.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/art/ArtImage.h"
#include "engine/ui/TextLayout.h"

namespace nuxa {
namespace {

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The width is in pixels, as Font::MeasureLine returns, so callers convert canvas units first.
std::vector<std::string> LinesAt(const std::string& text, bool wrap, float width, int pixels) {
    return TextLayout::Lines(text, wrap, width,
                             [pixels](std::string_view s) { return Font::MeasureLine(s, pixels).x; });
}

}  // namespace

void Text::Relayout(const UiDrawContext& ctx) {
    // fontSize 48 at 0.5 pixels per unit asks for 24 pixels; the floor of 1 keeps a tiny scale
    // from asking for size 0.
    const int requested =
        std::max(1, static_cast<int>(std::lround((bestFit ? maxSize : fontSize) * ctx.pixelsPerUnit)));
    const int width = static_cast<int>(std::lround(ctx.rect.width));
    const int height = static_cast<int>(std::lround(ctx.rect.height));
    // Height counts only with bestFit, because otherwise it changes neither the line breaks nor
    // the pixel size.
    const bool same = cache.text == text && cache.requestedPixels == requested &&
                      cache.widthPixels == width && cache.wrap == wrap && cache.bestFit == bestFit &&
                      (!bestFit || cache.heightPixels == height);
    if (same) return;
    // A full reset also drops the sprites and the rasterised flag, so Draw renders the new lines.
    cache = Cache{};
    cache.text = text;
    cache.requestedPixels = requested;
    cache.widthPixels = width;
    cache.heightPixels = height;
    cache.wrap = wrap;
    cache.bestFit = bestFit;

    int pixels = requested;
    cache.lines = LinesAt(text, wrap, static_cast<float>(width), pixels);
    if (bestFit) {
        const int smallest = std::max(1, static_cast<int>(std::lround(minSize * ctx.pixelsPerUnit)));
        auto fits = [&](const std::vector<std::string>& lines, int px) {
            const float h = static_cast<float>(lines.size()) * Font::LineHeight(px) * lineSpacing;
            // The half pixel of slack here and below absorbs the rounding of the rectangle to
            // whole pixels.
            if (h > height + 0.5f) return false;
            for (const auto& l : lines)
                if (Font::MeasureLine(l, px).x > width + 0.5f) return false;
            return true;
        };
        // Steps down by a sixteenth, at least 1 pixel: 80, 75, 71, 67 and so on. Lines are broken
        // again at each size because smaller text fits more words on a line. At the smallest size
        // the loop stops even if the text still overflows.
        while (pixels > smallest && !fits(cache.lines, pixels)) {
            pixels = std::max(smallest, pixels - std::max(1, pixels / 16));
            cache.lines = LinesAt(text, wrap, static_cast<float>(width), pixels);
        }
    }
    cache.pixelSize = pixels;
    for (const auto& l : cache.lines) cache.widths.push_back(l.empty() ? 0 : Font::MeasureLine(l, pixels).x);
}

void Text::Draw(const UiDrawContext& ctx) {
    Relayout(ctx);
    // Layout has already run, so DrawnLines and DrawnPixelSize are current even when nothing is
    // drawn.
    if (!ctx.draws) return;
    if (!cache.rasterised) {
        for (const auto& l : cache.lines) {
            // An empty line gets a null sprite, which keeps sprites, lines and widths on the same
            // index.
            cache.sprites.push_back(l.empty() ? nullptr
                                              : Sprites::FromImage(Font::RenderLine(l, cache.pixelSize), l));
        }
        cache.rasterised = true;
    }
    const Color tint = Multiply(color, ctx.multiply);
    if (tint.a <= 0.001f) return;

    const float lineHeight = Font::LineHeight(cache.pixelSize) * lineSpacing;
    // In a 200-pixel rectangle a 120-pixel block centred vertically starts 40 below the top; a
    // 260-pixel block starts 30 above it and spills equally both ways.
    const float total = lineHeight * static_cast<float>(cache.lines.size());
    const Rect& r = ctx.rect;
    // Screen y grows downwards here: AnchorY 1 (upper) puts the block at the top.
    float y = r.y + (r.height - total) * (1 - AnchorY(alignment));
    const float ax = AnchorX(alignment);
    const float unit = ctx.pixelsPerUnit;

    auto drawAt = [&](const Sprite& sprite, Rect dest, Color c) {
        DrawSpriteParams p;
        p.destination = dest;
        p.tint = c;
        p.sliced = false;
        ctx.renderer.DrawSprite(sprite, p);
    };
    // These starting values place the caret when there are no lines at all.
    float lastX = r.x + r.width * ax, lastY = y;
    for (size_t i = 0; i < cache.lines.size(); ++i, y += lineHeight) {
        const float w = cache.widths[i];
        float x = r.x + (r.width - w) * ax;
        // Room is kept for keepEndVisible even while the caret is off, so the text doesn't shift
        // at each blink. At pixel size 50 the room is 10: a 400-pixel line in a 300-pixel
        // rectangle starts 110 left of its edge.
        const float caretRoom = caret || keepEndVisible ? std::max(4.0f, cache.pixelSize * 0.2f) : 0;
        if (keepEndVisible && w + caretRoom > r.width) x = r.x + r.width - w - caretRoom;
        lastX = x + w;
        lastY = y;
        const auto& sprite = cache.sprites[i];
        if (!sprite) continue;
        // Whole-pixel positions keep the rasterised glyphs sharp.
        const Rect dest{std::round(x), std::round(y + (lineHeight - sprite->region.height) / 2),
                        sprite->region.width, sprite->region.height};
        if (shadow) {
            // The offset is y up and the screen y down, hence the minus: {3, -4} at 0.5 pixels per
            // unit lands 1.5 right and 2 down.
            drawAt(*sprite,
                   {dest.x + shadowOffset.x * unit, dest.y - shadowOffset.y * unit, dest.width, dest.height},
                   Multiply(shadowColor, ctx.multiply));
        }
        if (outline) {
            // Eight shifted copies around the centre form the outline, at least 1 pixel out so
            // that it survives small scales. The text itself is drawn last, over them.
            const float o = std::max(1.0f, outlineWidth * unit);
            const Color oc = Multiply(outlineColor, ctx.multiply);
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (dx || dy)
                        drawAt(*sprite, {dest.x + dx * o, dest.y + dy * o, dest.width, dest.height}, oc);
        }
        drawAt(*sprite, dest, tint);
    }
    if (caret) {
        const float lh = Font::LineHeight(cache.pixelSize);
        // At pixel size 100 the caret is 7 wide after a gap of 7, which fits in the 20 pixels of
        // caretRoom; at the minimum, 2 and 2 fill the 4.
        const float w = std::max(2.0f, std::round(cache.pixelSize * 0.07f));
        ctx.renderer.FillRect({lastX + w, lastY + (lineHeight - lh) / 2 + lh * 0.1f, w, lh * 0.8f},
                              Multiply(caretColor, ctx.multiply));
    }
}

}  // namespace nuxa
