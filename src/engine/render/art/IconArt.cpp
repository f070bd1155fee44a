/*
 * Draws the icons and the logo from cairo paths. A static table pairs icon names with glyph
 * functions that work in a 128 x 128 space; IconNames lists its keys, and DrawIcon finds a glyph
 * and passes it to WithShadow on a new canvas. Triangle adds to the current path, while
 * RoundedFill and StrokeRound paint that path and use it up. Glyphs build up in layers, so holes
 * are cut after the fills they open. They may leave colours, line settings and transforms changed,
 * because the canvas serves one icon. DrawLogo stands apart from the table, with a 256 x 256
 * canvas.
 */
#include "engine/render/art/IconArt.h"

#include <cmath>
#include <functional>
#include <tuple>
#include <utility>

#include "engine/render/art/Canvas.h"
#include "engine/render/art/Paint.h"

namespace nuxa::art {
namespace {

using Glyph = std::function<void(cairo_t*)>;

void White(cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 1, 1);
}

// Cuts a shape out of what the glyph has drawn so far.
template <typename Shape>
void Cut(cairo_t* cr, Shape shape) {
    // The restore brings back the operator and any line settings made by shape. The path is not
    // part of cairo's saved state, so shape must end in a fill or stroke that uses it up. Anything
    // painted later covers the hole again.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    shape();
    cairo_restore(cr);
}

// Rounds the corners of the current path by stroking its outline over the fill. The shape grows by
// half of lineWidth on all sides: with 14, the Play triangle reaches from x = 37 to 105 instead of
// 44 to 98.
void RoundedFill(cairo_t* cr, double lineWidth) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, lineWidth);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

// Adds a closed triangle to the path without painting it; the caller fills it.
void Triangle(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_close_path(cr);
}

// The round caps lengthen open lines by half the width at both ends, so end points are set that
// much further in.
void StrokeRound(cairo_t* cr, double width) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A hand pointing up, fingertip at (0, 0), about 84 wide and 104 tall.
void Hand(cairo_t* cr) {
    // The parts overlap and share one colour, so they merge into a single silhouette. The lowest
    // part ends at y = 107, which limits where callers can place the hand and how far they can
    // scale it.
    White(cr);
    RoundedRectPath(cr, -10, 0, 20, 62, 10);
    cairo_fill(cr);
    RoundedRectPath(cr, 8, 32, 16, 32, 8);
    cairo_fill(cr);
    RoundedRectPath(cr, 22, 38, 15, 30, 7.5);
    cairo_fill(cr);
    RoundedRectPath(cr, -22, 44, 58, 48, 16);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, -14, 70);
    cairo_rotate(cr, -0.85);
    RoundedRectPath(cr, -34, -9, 40, 18, 9);
    cairo_fill(cr);
    cairo_restore(cr);
    // Starts at y = 95 while the palm ends at 92, which leaves a thin gap between them.
    RoundedRectPath(cr, -12, 95, 42, 12, 4);
    cairo_fill(cr);
    // The fingers overlap at x = 8 to 10 and 22 to 24, so without these slits they would be one
    // white block. The cut has to follow all the fills.
    Cut(cr, [&] {
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, 9.5, 36);
        cairo_line_to(cr, 9.5, 56);
        cairo_move_to(cr, 23.5, 42);
        cairo_line_to(cr, 23.5, 60);
        cairo_stroke(cr);
    });
}

void Speaker(cairo_t* cr) {
    White(cr);
    RoundedRectPath(cr, 20, 48, 22, 32, 4);
    cairo_fill(cr);
    cairo_new_path(cr);
    // The cone starts at x = 36, inside the box that ends at 42, so the two join without a seam.
    // Its rounding carries it to x = 65, and the sound waves and the cross start to the right of
    // that.
    cairo_move_to(cr, 36, 50);
    cairo_line_to(cr, 62, 30);
    cairo_line_to(cr, 62, 98);
    cairo_line_to(cr, 36, 78);
    cairo_close_path(cr);
    RoundedFill(cr, 6);
}

// dirX, dirY must be a unit vector, or size no longer holds. The tip lies size ahead of (x, y),
// the back corners 0.2 size behind and 0.8 size to the sides: at (108, 22) pointing right with
// size 12, the tip is (120, 22) and the corners are (105.6, 12.4) and (105.6, 31.6).
void Arrowhead(cairo_t* cr, double x, double y, double dirX, double dirY, double size) {
    const double nx = -dirY, ny = dirX;
    Triangle(cr, x + dirX * size, y + dirY * size, x + nx * size * 0.8 - dirX * size * 0.2,
             y + ny * size * 0.8 - dirY * size * 0.2, x - nx * size * 0.8 - dirX * size * 0.2,
             y - ny * size * 0.8 - dirY * size * 0.2);
    RoundedFill(cr, 4);
}

void Gear(cairo_t* cr) {
    White(cr);
    const int teeth = 8;
    const double outer = 50, inner = 38;
    cairo_new_path(cr);
    // A tooth takes up 45 degrees, and half is 22.5. Its four points go from the inner radius up
    // to the outer, across the top and down again; the outer edge covers about 10 degrees to
    // either side of a. With no current point, the first cairo_line_to acts as a move, so the loop
    // needs no special start.
    for (int i = 0; i < teeth; ++i) {
        const double a = i * 2 * kPi / teeth, half = kPi / teeth;
        const double pts[][2] = {{a - half * 0.95, inner},
                                 {a - half * 0.45, outer},
                                 {a + half * 0.45, outer},
                                 {a + half * 0.95, inner}};
        for (const auto& p : pts) cairo_line_to(cr, 64 + std::cos(p[0]) * p[1], 64 + std::sin(p[0]) * p[1]);
    }
    cairo_close_path(cr);
    RoundedFill(cr, 5);
    Cut(cr, [&] {
        cairo_arc(cr, 64, 64, 16, 0, 2 * kPi);
        cairo_fill(cr);
    });
}

void GoldStar(cairo_t* cr) {
    // Painted back to front: a warm glow, the star, then a pale highlight up and to the left of
    // its centre.
    RadialGlow(cr, 64, 66, 64, Color::Hex(0xffc93a), 0.35);
    FacetedStar(cr, 64, 68, 5, 56, 26, 0, Color::Hex(0xfff0a0), Color::Hex(0xf08c10), Color::Hex(0xfff6c8),
                3);
    RadialGlow(cr, 58, 60, 34, {1, 1, 0.9}, 0.45);
}

void EmptyStar(cairo_t* cr) {
    // Uses the same centre, point count and radii as GoldStar, so an empty star and a filled one
    // line up when shown in the same place. Change them together.
    StarPath(cr, 64, 68, 5, 56, 26, 0, 0.55);
    cairo_set_source_rgba(cr, 0.06, 0.07, 0.2, 0.75);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.75, 0.8, 1, 0.45);
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    StarPath(cr, 64, 72, 5, 44, 20, 0, 0.55);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_fill(cr);
}

void Trophy(cairo_t* cr) {
    const Color gold = Color::Hex(0xffc83a), deep = Color::Hex(0xd07a10);
    SetColor(cr, deep);
    cairo_new_path(cr);
    // Both handles run from 1.5 pi to 0.5 pi, but in opposite directions: arc_negative passes
    // through pi and bulges left, while arc adds a full turn to the end angle and bulges right.
    // They are drawn before the bowl so that it covers their inner ends.
    cairo_arc_negative(cr, 34, 44, 14, 1.5 * kPi, 0.5 * kPi);
    StrokeRound(cr, 7);
    cairo_arc(cr, 94, 44, 14, 1.5 * kPi, 0.5 * kPi);
    StrokeRound(cr, 7);
    cairo_new_path(cr);
    cairo_move_to(cr, 34, 24);
    cairo_line_to(cr, 94, 24);
    cairo_curve_to(cr, 94, 62, 82, 80, 64, 82);
    cairo_curve_to(cr, 46, 80, 34, 62, 34, 24);
    cairo_close_path(cr);
    // The stem joins the bowl's path and overlaps it from y = 78 to 82. Both run clockwise, so the
    // default winding rule keeps the overlap filled; reversing one would open a hole there.
    cairo_rectangle(cr, 57, 78, 14, 16);
    cairo_pattern_t* p = cairo_pattern_create_linear(34, 0, 94, 0);
    AddStop(p, 0, gold.Lighter(0.35));
    AddStop(p, 0.45, gold);
    AddStop(p, 1, deep);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    RoundedRectPath(cr, 40, 92, 48, 10, 4);
    RoundedRectPath(cr, 32, 100, 64, 14, 5);
    // The base is 2 pixels wider than the gradient on both sides; cairo continues the end colours
    // there. The pattern is kept until after this second use.
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    RoundedRectPath(cr, 42, 28, 8, 34, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
    StarPath(cr, 66, 46, 5, 13, 6, 0, 0.4);
    SetColor(cr, deep.Darker(0.1), 0.8);
    cairo_fill(cr);
}

void Heart(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 64, 106);
    // The curves mirror each other about x = 64 (18 and 110, 12 and 116, 38 and 90), so a point
    // moved on one side has to be moved on the other.
    cairo_curve_to(cr, 18, 76, 12, 40, 38, 28);
    cairo_curve_to(cr, 52, 22, 62, 32, 64, 42);
    cairo_curve_to(cr, 66, 32, 76, 22, 90, 28);
    cairo_curve_to(cr, 116, 40, 110, 76, 64, 106);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 24, 0, 106);
    AddStop(p, 0, Color::Hex(0xff7a90));
    AddStop(p, 1, Color::Hex(0xd81e44));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 0.55, 0.05, 0.15, 0.6);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, 42, 46);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, 1, 0.6);
    cairo_arc(cr, 0, 0, 11, 0, 2 * kPi);
    // Points are transformed as they are added to the path, so the ellipse keeps its tilt and
    // squash after the restore.
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_fill(cr);
}

// Built once, on first use, and then just read, so threads drawing at the same time can share it.
// The keys are views of string literals and stay valid for the whole run. The order here is the
// order of IconNames and of the kit's icon names.
const std::vector<std::pair<std::string_view, Glyph>>& Glyphs() {
    static const std::vector<std::pair<std::string_view, Glyph>> glyphs = {
        {"Pause",
         [](cairo_t* cr) {
             White(cr);
             RoundedRectPath(cr, 36, 28, 20, 72, 7);
             RoundedRectPath(cr, 72, 28, 20, 72, 7);
             cairo_fill(cr);
         }},
        {"Play",
         [](cairo_t* cr) {
             White(cr);
             Triangle(cr, 44, 32, 98, 64, 44, 96);
             RoundedFill(cr, 14);
         }},
        {"Home",
         [](cairo_t* cr) {
             White(cr);
             cairo_rectangle(cr, 80, 26, 12, 24);
             cairo_fill(cr);
             Triangle(cr, 64, 22, 106, 60, 22, 60);
             RoundedFill(cr, 8);
             RoundedRectPath(cr, 34, 54, 60, 50, 6);
             cairo_fill(cr);
             Cut(cr, [&] {
                 // The door ends at y = 104, the foot of the wall, so it is open at the bottom. It
                 // is cut last, after the wall has been filled.
                 RoundedRectPath(cr, 55, 74, 18, 30, 5);
                 cairo_fill(cr);
             });
         }},
        {"Retry",
         [](cairo_t* cr) {
             White(cr);
             // The arc runs clockwise and leaves a gap of 0.95 radians, about 54 degrees, around
             // the top. The arrowhead sits at its end, near (52, 36), and points along the tangent
             // (-sin, cos), which there leads right and slightly up into the gap.
             const double a0 = -kPi / 2 + 0.6, a1 = 1.5 * kPi - 0.35;
             cairo_new_path(cr);
             cairo_arc(cr, 64, 68, 34, a0, a1);
             StrokeRound(cr, 14);
             Arrowhead(cr, 64 + std::cos(a1) * 34, 68 + std::sin(a1) * 34, -std::sin(a1), std::cos(a1), 18);
         }},
        {"Next",
         [](cairo_t* cr) {
             White(cr);
             // Rounding moves the tip from x = 80 to 86, so it runs into the bar that starts at
             // 84.
             Triangle(cr, 34, 34, 80, 64, 34, 94);
             RoundedFill(cr, 12);
             RoundedRectPath(cr, 84, 30, 16, 68, 6);
             cairo_fill(cr);
         }},
        {"Lock",
         [](cairo_t* cr) {
             White(cr);
             cairo_new_path(cr);
             cairo_move_to(cr, 44, 64);
             // cairo_arc first draws a line from the current point, which makes the left leg of
             // the shackle. With y growing downwards, pi to 2 pi is the upper half. The legs end
             // at y = 64, under the body that starts at 58.
             cairo_arc(cr, 64, 48, 20, kPi, 2 * kPi);
             cairo_line_to(cr, 84, 64);
             StrokeRound(cr, 11);
             RoundedRectPath(cr, 30, 58, 68, 50, 12);
             cairo_fill(cr);
             Cut(cr, [&] {
                 cairo_arc(cr, 64, 78, 7.5, 0, 2 * kPi);
                 cairo_fill(cr);
                 RoundedRectPath(cr, 60.5, 80, 7, 16, 3);
                 cairo_fill(cr);
             });
         }},
        {"StarFilled", GoldStar},
        {"StarEmpty", EmptyStar},
        {"Hand",
         [](cairo_t* cr) {
             // Puts the fingertip at (56, 12), so the hand ends at y = 119, inside the canvas.
             cairo_translate(cr, 56, 12);
             Hand(cr);
         }},
        {"Touch",
         [](cairo_t* cr) {
             White(cr);
             for (double r : {14.0, 24.0}) {
                 cairo_new_path(cr);
                 cairo_arc(cr, 54, 36, r, -kPi * 0.92, -kPi * 0.08);
                 StrokeRound(cr, r < 20 ? 5 : 4);
             }
             // The ripples come first because this moves all later coordinates. The fingertip
             // lands on their centre, and the 0.84 scale brings the hand's lower end to about y =
             // 126 of 128.
             cairo_translate(cr, 54, 36);
             cairo_scale(cr, 0.84, 0.84);
             Hand(cr);
         }},
        {"Slide",
         [](cairo_t* cr) {
             White(cr);
             cairo_move_to(cr, 26, 22);
             cairo_line_to(cr, 102, 22);
             StrokeRound(cr, 7);
             Arrowhead(cr, 20, 22, -1, 0, 12);
             Arrowhead(cr, 108, 22, 1, 0, 12);
             // Moved and scaled after the arrow is drawn, which is laid out in icon coordinates.
             // The hand then ends near y = 126.
             cairo_translate(cr, 58, 40);
             cairo_scale(cr, 0.8, 0.8);
             Hand(cr);
         }},
        {"Sound",
         [](cairo_t* cr) {
             Speaker(cr);
             for (double r : {18.0, 33.0}) {
                 cairo_new_path(cr);
                 cairo_arc(cr, 64, 64, r, -0.3 * kPi, 0.3 * kPi);
                 StrokeRound(cr, 8);
             }
         }},
        {"SoundOff",
         [](cairo_t* cr) {
             Speaker(cr);
             cairo_move_to(cr, 76, 50);
             cairo_line_to(cr, 104, 78);
             cairo_move_to(cr, 104, 50);
             cairo_line_to(cr, 76, 78);
             StrokeRound(cr, 9);
         }},
        {"Close",
         [](cairo_t* cr) {
             White(cr);
             cairo_move_to(cr, 36, 36);
             cairo_line_to(cr, 92, 92);
             cairo_move_to(cr, 92, 36);
             cairo_line_to(cr, 36, 92);
             StrokeRound(cr, 18);
         }},
        {"Trophy", Trophy},
        {"Video",
         [](cairo_t* cr) {
             White(cr);
             RoundedRectPath(cr, 16, 36, 70, 56, 12);
             cairo_fill(cr);
             cairo_new_path(cr);
             cairo_move_to(cr, 84, 58);
             cairo_line_to(cr, 110, 42);
             cairo_line_to(cr, 110, 86);
             cairo_line_to(cr, 84, 70);
             cairo_close_path(cr);
             RoundedFill(cr, 6);
             // RoundedFill clears here as well, with both its fill and its stroke, so the hole is
             // 2 pixels larger all round than the triangle.
             Cut(cr, [&] {
                 Triangle(cr, 43, 51, 63, 64, 43, 77);
                 RoundedFill(cr, 4);
             });
         }},
        {"Settings", Gear},
        {"Back",
         [](cairo_t* cr) {
             White(cr);
             cairo_move_to(cr, 98, 64);
             cairo_line_to(cr, 34, 64);
             cairo_move_to(cr, 60, 36);
             cairo_line_to(cr, 32, 64);
             cairo_line_to(cr, 60, 92);
             StrokeRound(cr, 15);
         }},
        {"Heart", Heart},
        {"Arrow",  // a plain arrow to the right (a swipe's direction), turned for the left
         [](cairo_t* cr) {
             White(cr);
             // The points of Back mirrored about x = 64: its tip at 32 is 96 here.
             cairo_move_to(cr, 30, 64);
             cairo_line_to(cr, 94, 64);
             cairo_move_to(cr, 68, 36);
             cairo_line_to(cr, 96, 64);
             cairo_line_to(cr, 68, 92);
             StrokeRound(cr, 15);
         }},
    };
    return glyphs;
}

}  // namespace

// The views point at the table's literals, so callers may keep them.
const std::vector<std::string_view>& IconNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const auto& [name, glyph] : Glyphs()) out.push_back(name);
        return out;
    }();
    return names;
}

// The match is exact. On false, out is left as it was.
bool DrawIcon(std::string_view name, ArtImage& out) {
    for (const auto& [iconName, glyph] : Glyphs()) {
        if (iconName != name) continue;
        Canvas canvas(128, 128);
        WithShadow(canvas.Cr(), 0, 3, 0.45, glyph);
        out = canvas.Finish();
        return true;
    }
    return false;
}

ArtImage DrawLogo() {
    Canvas canvas(256, 256);
    cairo_t* cr = canvas.Cr();
    // The tilt, in radians, is negative and so raises the right end of the orbit. The planet below
    // uses the same value.
    const double c = 128, tilt = -0.38;
    const Color cyan = Color::Hex(0x5ff0ff), pink = Color::Hex(0xff5fd0);
    RadialGlow(cr, c, c, 128, Color::Hex(0x8a5aff), 0.55);
    RadialGlow(cr, c, c, 84, Color::Hex(0xffd24a), 0.45);
    // The far half of the orbit passes behind the star, the near half in front of it.
    auto orbit = [&](bool front) {
        // Three strokes from wide and faint to thin and solid make the line glow. The far half has
        // 0.7 of the strength, so 1.0 becomes 0.7.
        for (const auto& [width, alpha] : {std::pair{16.0, 0.18}, {8.0, 0.35}, {4.5, 1.0}}) {
            const double k = alpha * (front ? 1 : 0.7);
            cairo_pattern_t* p = cairo_pattern_create_linear(c - 112, c, c + 112, c);
            AddStop(p, 0, cyan, k);
            AddStop(p, 1, pink, k);
            cairo_save(cr);
            cairo_translate(cr, c, c);
            cairo_rotate(cr, tilt);
            // Clips to one half of the tilted frame, y below 0 for the far side and above 0 for
            // the near one. The clip stays in place when the matrix is reset further down.
            cairo_rectangle(cr, -140, front ? 0 : -140, 280, 140);
            cairo_clip(cr);
            cairo_save(cr);
            cairo_scale(cr, 1, 0.32);
            cairo_new_path(cr);
            cairo_arc(cr, 0, 0, 112, 0, 2 * kPi);
            cairo_restore(cr);
            // cairo fixes a pattern to the matrix in force when it is set as the source, and the
            // pen follows the matrix when stroking. Resetting it first keeps the gradient level
            // and the line evenly thick, though the ellipse was built tilted and squashed to 112
            // by 35.84.
            cairo_identity_matrix(cr);
            cairo_set_source(cr, p);
            cairo_set_line_width(cr, width);
            cairo_stroke(cr);
            cairo_restore(cr);
            cairo_pattern_destroy(p);
        }
    };
    orbit(false);
    FacetedStar(cr, c, c + 4, 5, 80, 38, 0, Color::Hex(0xfff4b0), Color::Hex(0xf08a18), Color::Hex(0xfff8d8),
                4);
    RadialGlow(cr, c - 8, c - 6, 48, {1, 1, 0.9}, 0.45);
    orbit(true);
    // The planet's place on the ellipse: 0.3 pi gives (65.8, 29.0) before the tilt and about
    // (199.9, 130.5) on the canvas. Angles between 0 and pi lie on the near half, which fits its
    // being drawn over the star.
    const double a = 0.3 * kPi;
    const double px = c + (std::cos(a) * 112 * std::cos(tilt) - std::sin(a) * 112 * 0.32 * std::sin(tilt));
    const double py = c + (std::cos(a) * 112 * std::sin(tilt) + std::sin(a) * 112 * 0.32 * std::cos(tilt));
    RadialGlow(cr, px, py, 30, cyan, 0.7);
    cairo_arc(cr, px, py, 12, 0, 2 * kPi);
    SetColor(cr, cyan.Lighter(0.3));
    cairo_fill(cr);
    ShadeSphere(cr, px, py, 12, {1, 1, 1}, 0.5);
    // Centre x, centre y and size of the sparkles; size 16 gives an inner radius of 2.56 and a
    // glow of 22.4.
    for (const auto& s : {std::tuple{44.0, 62.0, 16.0}, {206.0, 80.0, 11.0}, {196.0, 200.0, 13.0}}) {
        const auto [sx, sy, size] = s;
        RadialGlow(cr, sx, sy, size * 1.4, {1, 1, 1}, 0.4);
        StarPath(cr, sx, sy, 4, size, size * 0.16, 0, 0.4);
        SetColor(cr, {1, 1, 1});
        cairo_fill(cr);
    }
    return canvas.Finish();
}

}  // namespace nuxa::art
