/*
 * Builds cairo paths and paints the gradient effects that go with them. The path builders append a
 * closed sub-path and leave it pending, so earlier path data stays until the caller fills, strokes
 * or clears it. ShadeSphere and FacetedStar therefore start from an empty path, clip to their
 * outline, and paint inside a save/restore pair that removes the clip again. WithShadow captures a
 * caller's drawing in a group so its alpha can serve as the shadow's mask.
 */
#include "engine/render/art/Paint.h"

#include <cmath>

namespace nuxa::art {

void SetColor(cairo_t* cr, Color c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void AddStop(cairo_pattern_t* p, double offset, Color c, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side so opposite corners cannot overlap: w = 40, h =
    // 10, r = 8 gives r = 5, a pill shape.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    // cairo_arc joins the current point to the arc's start with a line, so the four corners, taken
    // clockwise, draw the straight sides too.
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, int points, double outer, double inner, double rotation,
              double round) {
    const int n = points * 2;
    std::vector<double> xs(n), ys(n);
    for (int i = 0; i < n; ++i) {
        // Even vertices are tips and odd ones inner corners. With 5 points the step is 36 degrees,
        // and the quarter turn back puts vertex 0 at the top because y grows downwards.
        const double a = rotation - kPi / 2 + i * kPi / points;
        const double rr = i % 2 == 0 ? outer : inner;
        xs[i] = cx + std::cos(a) * rr;
        ys[i] = cy + std::sin(a) * rr;
    }
    cairo_new_sub_path(cr);
    if (round <= 0) {
        for (int i = 0; i < n; ++i) cairo_line_to(cr, xs[i], ys[i]);
        cairo_close_path(cr);
        return;
    }
    for (int i = 0; i < n; ++i) {
        const int p = (i + n - 1) % n, q = (i + 1) % n;
        // Share of each neighbouring edge that the curve replaces. At round = 1 a tip takes 0.28
        // and an inner corner 0.12, so 0.6 of the edge stays straight and adjacent curves never
        // meet.
        const double k = (i % 2 == 0 ? 0.28 : 0.12) * round;
        const double ax = xs[i] + (xs[p] - xs[i]) * k, ay = ys[i] + (ys[p] - ys[i]) * k;
        const double bx = xs[i] + (xs[q] - xs[i]) * k, by = ys[i] + (ys[q] - ys[i]) * k;
        cairo_line_to(cr, ax, ay);
        cairo_curve_to(cr, xs[i], ys[i], xs[i], ys[i], bx, by);
    }
    cairo_close_path(cr);
}

void SmoothClosedPath(cairo_t* cr, const std::vector<double>& xs, const std::vector<double>& ys) {
    // Needs at least one point, and as many ys as xs, since nothing here checks either.
    const size_t n = xs.size();
    cairo_new_sub_path(cr);
    cairo_move_to(cr, xs[0], ys[0]);
    for (size_t i = 0; i < n; ++i) {
        const size_t i0 = (i + n - 1) % n, i2 = (i + 1) % n, i3 = (i + 2) % n;
        // The tangent at a point is half the span between its neighbours and a Bezier handle is a
        // third of that, hence the 6.
        cairo_curve_to(cr, xs[i] + (xs[i2] - xs[i0]) / 6, ys[i] + (ys[i2] - ys[i0]) / 6,
                       xs[i2] - (xs[i3] - xs[i]) / 6, ys[i2] - (ys[i3] - ys[i]) / 6, xs[i2], ys[i2]);
    }
    cairo_close_path(cr);
}

void RadialGlow(cairo_t* cr, double cx, double cy, double radius, Color c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    for (int i = 0; i <= 8; ++i) {
        const double t = i / 8.0;
        // The cubic factor forces the last stop to exactly zero, so no rim shows; halfway out
        // about 0.25 of alpha remains.
        const double fall = std::exp(-t * t * 5.0) * (1 - t * t * t);
        AddStop(p, t, c, alpha * fall);
    }
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

namespace {

void ShadeBody(cairo_t* cr, double cx, double cy, double r, Color rim, double shadow) {
    cairo_save(cr);

    const double hx = cx - 0.38 * r, hy = cy - 0.42 * r;
    cairo_pattern_t* light = cairo_pattern_create_radial(hx, hy, 0, hx, hy, 0.95 * r);
    AddStop(light, 0, {1, 1, 1}, 0.42);
    AddStop(light, 0.35, {1, 1, 1}, 0.14);
    AddStop(light, 1, {1, 1, 1}, 0);
    cairo_set_source(cr, light);
    // Paint covers the whole clip, so the caller must have clipped to the disc first.
    cairo_paint(cr);
    cairo_pattern_destroy(light);

    const double sx = cx - 0.3 * r, sy = cy - 0.34 * r;
    // The far edge of the disc lies about 1.45 r from this offset centre, so the darkest stop
    // falls just outside it.
    cairo_pattern_t* dark = cairo_pattern_create_radial(sx, sy, 0, sx, sy, 1.5 * r);
    AddStop(dark, 0, {0, 0, 0}, 0);
    AddStop(dark, 0.5, {0, 0, 0}, 0);
    AddStop(dark, 0.75, {0.02, 0.0, 0.06}, shadow * 0.55);
    AddStop(dark, 1, {0.02, 0.0, 0.06}, shadow);
    cairo_set_source(cr, dark);
    cairo_paint(cr);
    cairo_pattern_destroy(dark);

    // The rim goes into a group so the linear mask can fade it: nothing at the upper left,
    // strongest at the lower right.
    cairo_push_group(cr);
    cairo_pattern_t* ring = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    AddStop(ring, 0.72, rim, 0);
    AddStop(ring, 0.95, rim, 0.9);
    AddStop(ring, 1, rim, 0.55);
    cairo_set_source(cr, ring);
    cairo_paint(cr);
    cairo_pattern_destroy(ring);
    cairo_pop_group_to_source(cr);
    cairo_pattern_t* side =
        cairo_pattern_create_linear(cx - 0.2 * r, cy - 0.2 * r, cx + 0.8 * r, cy + 0.8 * r);
    cairo_pattern_add_color_stop_rgba(side, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(side, 1, 0, 0, 0, 1);
    cairo_mask(cr, side);
    cairo_pattern_destroy(side);
    cairo_restore(cr);
}

}  // namespace

void ShadeSphere(cairo_t* cr, double cx, double cy, double r, Color rim, double shadow) {
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_clip(cr);
    ShadeBody(cr, cx, cy, r, rim, shadow);
    cairo_restore(cr);
}

void FacetedStar(cairo_t* cr, double cx, double cy, int points, double outer, double inner, double rotation,
                 Color light, Color dark, Color edge, double edgeWidth) {
    cairo_save(cr);
    cairo_new_path(cr);
    StarPath(cr, cx, cy, points, outer, inner, rotation, 0.55);
    // Clipping consumes the path, so the outline is copied first for the edge stroke.
    cairo_path_t* outline = cairo_copy_path(cr);
    cairo_clip(cr);
    const double lightAngle = -3 * kPi / 4;
    for (int i = 0; i < points * 2; ++i) {
        // Facet i spans from tip i/2 to the inner corner next to it, on one side of the tip.
        const int tip = i / 2;
        const double ta = rotation - kPi / 2 + tip * 2 * kPi / points;
        const double ia = ta + (i % 2 == 0 ? -1 : 1) * kPi / points;
        const double mid = (ta + ia) / 2 + (i % 2 == 0 ? -1 : 1) * kPi / 2 * 0.35;
        // For 5 points at rotation 0, the top tip's left facet has mid = -139.5 degrees and lit
        // near 1, its right facet -40.5 degrees and lit about 0.46.
        const double lit = 0.5 + 0.5 * std::cos(mid - lightAngle);
        SetColor(cr, dark.Mix(light, lit));
        cairo_move_to(cr, cx, cy);
        // Facets overshoot the outline and the clip trims them, so the rounded corners are filled
        // right up to the edge.
        cairo_line_to(cr, cx + std::cos(ta) * outer * 1.2, cy + std::sin(ta) * outer * 1.2);
        cairo_line_to(cr, cx + std::cos(ia) * inner * 1.05, cy + std::sin(ia) * inner * 1.05);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    if (edgeWidth > 0) {
        cairo_new_path(cr);
        // Stroked after the restore, so the clip does not cut off the outer half of the line.
        cairo_append_path(cr, outline);
        SetColor(cr, edge, 0.9);
        cairo_set_line_width(cr, edgeWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    cairo_path_destroy(outline);
}

void WithShadow(cairo_t* cr, double dx, double dy, double alpha, const std::function<void(cairo_t*)>& shape) {
    cairo_push_group(cr);
    shape(cr);
    cairo_pattern_t* glyph = cairo_pop_group(cr);
    // Cairo has no blur: a few offset copies of the silhouette make the shadow soft.
    const double spread[][2] = {{0, 0}, {-1.2, -1.2}, {1.2, 1.2}};
    for (const auto& s : spread) {
        cairo_save(cr);
        cairo_translate(cr, dx + s[0], dy + s[1]);
        // Alpha 0.9 gives each copy 0.5; where all three overlap an opaque glyph, the shadow
        // reaches 1 - 0.5^3 = 0.875.
        cairo_set_source_rgba(cr, 0.02, 0.02, 0.1, alpha / 1.8);
        cairo_mask(cr, glyph);
        cairo_restore(cr);
    }
    cairo_set_source(cr, glyph);
    cairo_paint(cr);
    cairo_pattern_destroy(glyph);
}

}  // namespace nuxa::art
