/*
 * Paints the interface pieces with cairo, each on a Canvas of its own that Finish turns into an
 * ArtImage. Layers go from back to front: shadow or glow first, then the body with its gradient,
 * then thin light and dark strokes that give it depth. The helpers share the cairo context and
 * consume its path, so each shape is traced just before it is filled or stroked. Stretchable
 * pieces get their borders after Finish, in canvas pixels, wide enough that the rounded ends stay
 * outside the stretched middle.
 */
#include "engine/render/art/UiArt.h"

#include "engine/render/art/Canvas.h"
#include "engine/render/art/Paint.h"

namespace nuxa::art {
namespace {

void SetBorders(ArtImage& image, int left, int top, int right, int bottom) {
    image.borderLeft = left;
    image.borderTop = top;
    image.borderRight = right;
    image.borderBottom = bottom;
}

// A soft shadow from stacked, growing rounded rectangles (cairo has no blur).
void SoftShadow(cairo_t* cr, double x, double y, double w, double h, double r, double alpha, int spread) {
    // Each layer carries an equal share of alpha, so the middle, under all of them, is darkest and
    // the rim, under one, is faintest. With alpha 0.45 and spread 5, six layers of 0.075 build up
    // to about 0.37, slightly less than alpha because they blend rather than add.
    for (int i = spread; i >= 0; --i) {
        RoundedRectPath(cr, x - i, y - i, w + 2 * i, h + 2 * i, r + i);
        cairo_set_source_rgba(cr, 0.01, 0.0, 0.08, alpha / (spread + 1));
        cairo_fill(cr);
    }
}

// Fills the path already on the context and clears it. y0 and y1 are canvas coordinates, not
// offsets into the shape; beyond them the end colours simply continue.
void VerticalFill(cairo_t* cr, double y0, double y1, Color top, Color bottom, double alpha = 1.0) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    AddStop(p, 0, top, alpha);
    AddStop(p, 1, bottom, alpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the source, so dropping ours here is fine.
    cairo_pattern_destroy(p);
}

// The light catching the upper edge of a face, fading out towards the middle.
void TopSheen(cairo_t* cr, double x, double y, double w, double h, double r, double alpha) {
    // Inset by 1.5 with a 2.5 wide stroke, the line covers 0.25 to 2.75 inside the edge and never
    // spills past the face.
    RoundedRectPath(cr, x + 1.5, y + 1.5, w - 3, h - 3, r - 1.5);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h * 0.6);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
}

struct ButtonColors {
    Color top, bottom, lip, border;
};

ButtonColors ColorsOf(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Green:
            return {Color::Hex(0x6ff08a), Color::Hex(0x22b04e), Color::Hex(0x137a36), Color::Hex(0xb8ffc8)};
        case ButtonStyle::Red:
            return {Color::Hex(0xff7a8a), Color::Hex(0xe0304e), Color::Hex(0x9a1a34), Color::Hex(0xffc0c8)};
        // Blue lands here too, so any value gets a usable set of colours.
        default:
            return {Color::Hex(0x7a9cff), Color::Hex(0x4a56e8), Color::Hex(0x2a2f9a), Color::Hex(0xc8d4ff)};
    }
}

// x, y, w and h describe the face alone; the lip adds `lip` pixels below it and the shadow reaches
// further still. For DrawButton the face ends at 80, the lip at 86 and the shadow at 95, just
// inside the 96 high canvas.
void ButtonFace(cairo_t* cr, double x, double y, double w, double h, double r, double lip, ButtonColors c) {
    SoftShadow(cr, x + 2, y + lip + 4, w - 4, h, r, 0.45, 5);
    // The lip is the whole face shape moved down; the face painted over it leaves only the lower
    // edge showing.
    RoundedRectPath(cr, x, y + lip, w, h, r);
    SetColor(cr, c.lip);
    cairo_fill(cr);
    RoundedRectPath(cr, x, y, w, h, r);
    VerticalFill(cr, y, y + h, c.top, c.bottom);
    // Gloss over the upper half, kept inside the face (on a round button it would poke out).
    cairo_save(cr);
    RoundedRectPath(cr, x + 3, y + 3, w - 6, h - 6, r - 3);
    cairo_clip(cr);
    RoundedRectPath(cr, x + 5, y + 4, w - 10, h * 0.46, r * 0.8);
    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, y + 4, 0, y + 4 + h * 0.46);
    cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.32);
    cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0.04);
    cairo_set_source(cr, gloss);
    cairo_fill(cr);
    cairo_pattern_destroy(gloss);
    // A clip can only be narrowed, so restoring the saved state is what lets the sheen and outline
    // below draw outside the gloss area.
    cairo_restore(cr);
    TopSheen(cr, x, y, w, h, r, 0.6);
    // One outline runs around face and lip together, hence the added lip height. Insetting by half
    // the line width keeps its outer edge on the shape's edge.
    RoundedRectPath(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5 + lip, r);
    SetColor(cr, c.lip.Darker(0.3), 0.5);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// Expects an empty path, since cairo_arc would otherwise join the circle to the last point with a
// line.
void Knob(cairo_t* cr, double cx, double cy, double r) {
    cairo_arc(cr, cx, cy + 3, r + 1, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0.02, 0.0, 0.1, 0.35);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    AddStop(p, 0, {1, 1, 1});
    AddStop(p, 1, Color::Hex(0xd4daf0));
    cairo_set_source(cr, p);
    // Keeps the circle so that the rim stroke below can reuse it.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 0.5, 0.55, 0.75, 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

}  // namespace

// Both styles share one geometry and differ only in colour and opacity, so they can be swapped
// without changing the layout.
ArtImage DrawPanel(PanelStyle style) {
    Canvas canvas(128, 128);
    cairo_t* cr = canvas.Cr();
    const double x = 8, y = 6, w = 112, h = 108, r = 26;
    const bool light = style == PanelStyle::Light;
    SoftShadow(cr, x + 1, y + 6, w - 2, h - 2, r, 0.5, 6);
    RoundedRectPath(cr, x, y, w, h, r);
    if (light)
        VerticalFill(cr, y, y + h, Color::Hex(0x3c4196), Color::Hex(0x22256a), 0.97);
    else
        VerticalFill(cr, y, y + h, Color::Hex(0x171a40), Color::Hex(0x0a0c24), 0.93);
    TopSheen(cr, x, y, w, h, r, light ? 0.35 : 0.18);
    RoundedRectPath(cr, x + 1, y + 1, w - 2, h - 2, r - 1);
    SetColor(cr, light ? Color::Hex(0x9aa8ff) : Color::Hex(0x5a64b8), light ? 0.6 : 0.45);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    ArtImage image = canvas.Finish();
    // The corners end at x 34 and y 32, inside the borders. The bottom border is the largest
    // because it must also hold the shadow, which reaches down to 124.
    SetBorders(image, 40, 38, 40, 46);
    return image;
}

ArtImage DrawButton(ButtonStyle style) {
    Canvas canvas(192, 96);
    ButtonFace(canvas.Cr(), 6, 4, 180, 76, 28, 6, ColorsOf(style));
    ArtImage image = canvas.Finish();
    // Leaves columns 40 to 152 and rows 36 to 44 to stretch. The bottom 52 pixels keep the lower
    // corners, the lip and the shadow at their drawn size.
    SetBorders(image, 40, 36, 40, 52);
    return image;
}

ArtImage DrawRoundButton() {
    Canvas canvas(128, 128);
    // A radius of 52 is half of 104, which turns the rounded rectangle into a circle.
    ButtonFace(canvas.Cr(), 12, 8, 104, 104, 52, 6, ColorsOf(ButtonStyle::Blue));
    ArtImage image = canvas.Finish();
    // The face spans 8 to 112, so its centre is at 60, above the canvas centre of 64; the lip and
    // shadow take up the room below.
    image.pivotY = 60.0f / 128;
    return image;
}

ArtImage DrawSliderTrack() {
    Canvas canvas(96, 40);
    cairo_t* cr = canvas.Cr();
    RoundedRectPath(cr, 2, 4, 92, 32, 16);
    SetColor(cr, Color::Hex(0x080a20), 0.9);
    cairo_fill(cr);
    // Inner shadow along the top makes the groove look sunk in.
    RoundedRectPath(cr, 3, 5, 90, 30, 15);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 5, 0, 35);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 0.4, 0, 0, 0, 0);
    // A faint light on the lower rim completes the sunken look; the dark part has already faded
    // out at 40 percent, at y 17.
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.12);
    cairo_set_source(cr, p);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
    ArtImage image = canvas.Finish();
    SetBorders(image, 20, 18, 20, 18);
    return image;
}

ArtImage DrawSliderFill() {
    Canvas canvas(96, 40);
    cairo_t* cr = canvas.Cr();
    // Sits 4 pixels inside the track's groove on all sides. Canvas size and borders match the
    // track's, so change them together or the two will not line up when stretched.
    RoundedRectPath(cr, 6, 8, 84, 24, 12);
    SetColor(cr, Color::Hex(0x40d0ff), 0.35);
    cairo_set_line_width(cr, 5);
    // The glow is stroked first and its path kept; the opaque fill then hides the inner half,
    // leaving 2.5 pixels of halo outside.
    cairo_stroke_preserve(cr);
    VerticalFill(cr, 8, 32, Color::Hex(0x7ff4ff), Color::Hex(0x3a7cff));
    RoundedRectPath(cr, 10, 10, 76, 8, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    ArtImage image = canvas.Finish();
    SetBorders(image, 20, 18, 20, 18);
    return image;
}

ArtImage DrawSliderHandle() {
    Canvas canvas(72, 72);
    cairo_t* cr = canvas.Cr();
    RadialGlow(cr, 36, 35, 36, Color::Hex(0x6ff0ff), 0.5);
    Knob(cr, 36, 34, 24);
    cairo_arc(cr, 36, 34, 8, 0, 2 * kPi);
    // The gradient runs from 26 to 42, exactly the height of the radius 8 dot centred at 34.
    VerticalFill(cr, 26, 42, Color::Hex(0x7ff4ff), Color::Hex(0x3a7cff));
    return canvas.Finish();
}

ArtImage DrawToggle(bool on) {
    Canvas canvas(128, 72);
    cairo_t* cr = canvas.Cr();
    SoftShadow(cr, 7, 13, 114, 50, 25, 0.4, 3);
    RoundedRectPath(cr, 6, 10, 116, 52, 26);
    if (on)
        VerticalFill(cr, 10, 62, Color::Hex(0x5fe880), Color::Hex(0x22a84a));
    else
        VerticalFill(cr, 10, 62, Color::Hex(0x2a2e52), Color::Hex(0x1c1f3c));
    RoundedRectPath(cr, 7, 11, 114, 50, 25);
    cairo_pattern_t* inner = cairo_pattern_create_linear(0, 11, 0, 61);
    cairo_pattern_add_color_stop_rgba(inner, 0, 0, 0, 0, 0.35);
    cairo_pattern_add_color_stop_rgba(inner, 0.5, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(inner, 1, 1, 1, 1, 0.15);
    cairo_set_source(cr, inner);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_pattern_destroy(inner);
    // The knob centres are those of the pill's round ends: 6 + 26 = 32 and 122 - 26 = 96. A radius
    // of 21 leaves a 5 pixel gap at the end.
    Knob(cr, on ? 96 : 32, 35, 21);
    return canvas.Finish();
}

ArtImage DrawInputField() {
    Canvas canvas(128, 80);
    cairo_t* cr = canvas.Cr();
    RoundedRectPath(cr, 4, 4, 120, 72, 18);
    SetColor(cr, Color::Hex(0x0c0f2e), 0.9);
    cairo_fill(cr);
    RoundedRectPath(cr, 5.5, 5.5, 117, 69, 16.5);
    cairo_pattern_t* inner = cairo_pattern_create_linear(0, 5, 0, 75);
    cairo_pattern_add_color_stop_rgba(inner, 0, 0, 0, 0, 0.5);
    cairo_pattern_add_color_stop_rgba(inner, 0.3, 0, 0, 0, 0);
    cairo_set_source(cr, inner);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_pattern_destroy(inner);
    // The frame is traced again and drawn last so that it lies over the inner shadow, whose stroke
    // partly covers the same pixels.
    RoundedRectPath(cr, 4, 4, 120, 72, 18);
    SetColor(cr, Color::Hex(0x8a96ff), 0.65);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    ArtImage image = canvas.Finish();
    SetBorders(image, 24, 24, 24, 24);
    return image;
}

}  // namespace nuxa::art
