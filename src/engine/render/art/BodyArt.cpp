/*
 * Paints the stars and particle shapes, each on its own Canvas in layers from back to front, and
 * returns what Finish() makes of it. Glow works on the canvas pixels through a PixelView while the
 * other helpers go through cairo, so MarkDirty() must come between a Glow and the cairo drawing
 * that follows it.
 */
#include "engine/render/art/BodyArt.h"

#include <cmath>

#include "engine/render/art/Canvas.h"
#include "engine/render/art/Paint.h"
#include "engine/render/art/Palette.h"
#include "engine/render/art/Pixels.h"

namespace nuxa::art {

ArtImage DrawPlayerStar(int world) {
    const WorldPalette& pal = PaletteFor(world);
    Canvas canvas(192, 192);
    cairo_t* cr = canvas.Cr();
    const double c = 96, outer = 64;
    const int points = pal.starPoints;
    // Describe() repeats these factors; change both together.
    const double inner = outer * (points == 5 ? 0.5 : points == 6 ? 0.56 : 0.62);

    Glow(PixelView::Of(canvas), c, c, 96, pal.starGlow, 0.55);
    Glow(PixelView::Of(canvas), c, c, 70, pal.starGlow.Lighter(0.4), 0.55);
    canvas.MarkDirty();
    // Soft rays between the points make it shine rather than sit flat on the background.
    cairo_new_path(cr);
    for (int i = 0; i < points; ++i) {
        // The half step turns each ray to the gap between two points: with five points the first
        // lies at -90 + 36 = -54 degrees.
        const double a = -kPi / 2 + (i + 0.5) * 2 * kPi / points;
        cairo_move_to(cr, c, c);
        cairo_line_to(cr, c + std::cos(a - 0.07) * 94, c + std::sin(a - 0.07) * 94);
        cairo_line_to(cr, c + std::cos(a + 0.07) * 94, c + std::sin(a + 0.07) * 94);
        cairo_close_path(cr);
    }
    // The gradient reaches zero alpha at radius 94, exactly where the rays end, so their tips fade
    // out without an edge.
    cairo_pattern_t* ray = cairo_pattern_create_radial(c, c, inner * 0.6, c, c, 94);
    AddStop(ray, 0, pal.starCore, 0.5);
    AddStop(ray, 1, pal.starGlow, 0);
    cairo_set_source(cr, ray);
    cairo_fill(cr);
    cairo_pattern_destroy(ray);

    FacetedStar(cr, c, c, points, outer, inner, 0, pal.starCore, pal.starGlow.Darker(0.15),
                pal.starCore.Lighter(0.6), 2.5);
    Glow(PixelView::Of(canvas), c, c, inner * 1.1, {1, 1, 1}, 0.85);

    ArtImage image = canvas.Finish();
    // Halfway between tips and notches, so a collider neither reaches the tips nor stops at the
    // notches.
    image.bodyRadius = static_cast<float>((outer + inner) / 2);
    return image;
}

ArtImage DrawFriendlyStar() {
    Canvas canvas(128, 128);
    cairo_t* cr = canvas.Cr();
    const Color gold = Color::Hex(0xffc93a);
    Glow(PixelView::Of(canvas), 64, 64, 64, gold, 0.6);
    canvas.MarkDirty();
    FacetedStar(cr, 64, 66, 5, 44, 21, 0, Color::Hex(0xfff0a0), Color::Hex(0xf09010), Color::Hex(0xfff6c8),
                2.5);
    Glow(PixelView::Of(canvas), 60, 60, 30, {1, 1, 0.9}, 0.5);
    canvas.MarkDirty();
    ArtImage image = canvas.Finish();
    // Set by hand, slightly above the mean of the two star radii (32.5); Describe() holds the same
    // number.
    image.bodyRadius = 34;
    return image;
}

ArtImage DrawGlow() {
    Canvas canvas(128, 128);
    Glow(PixelView::Of(canvas), 64, 64, 64, {1, 1, 1}, 1.0);
    return canvas.Finish();
}

ArtImage DrawSpark() {
    Canvas canvas(64, 64);
    cairo_t* cr = canvas.Cr();
    RadialGlow(cr, 32, 32, 28, {1, 1, 1}, 0.6);
    // The radius of 31 keeps the points inside the 32 pixels from centre to edge.
    StarPath(cr, 32, 32, 4, 31, 4.5, 0, 0.4);
    SetColor(cr, {1, 1, 1});
    cairo_fill(cr);
    RadialGlow(cr, 32, 32, 9, {1, 1, 1}, 1.0);
    return canvas.Finish();
}

}  // namespace nuxa::art
