/*
 * Draws the trap bodies of a world and the marks for their kinds, and reports a trap's size
 * without drawing it. DrawTrap looks up the palette entry, seeds an Rng from world and index, and
 * hands both to the painter for that kind. Most painters put flat colours on a scratch surface,
 * let LitSphere turn them into a shaded body on the canvas, then add what must stay unlit. The Rng
 * passes by reference through every helper, so the order of draws is part of the picture: one
 * added draw changes all that follow. DescribeTrap repeats the painters' sizes and must change
 * with them.
 */
#include "engine/render/art/TrapArt.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/render/art/Canvas.h"
#include "engine/render/art/Paint.h"
#include "engine/render/art/Palette.h"
#include "engine/render/art/Pixels.h"
#include "engine/render/art/Rng.h"

namespace nuxa::art {
namespace {

// Wavy bands across the disc, each filled between its own wavy edge and the next one's.
void Bands(cairo_t* cr, double cx, double cy, double r, Color a, Color b, Rng& rng, double minH, double maxH,
           double wobble, double tilt) {
    // One wavy boundary in the disc's own coordinates. Dividing x by r makes freq radians per
    // radius, so the wave keeps its shape at any body size.
    struct Edge {
        double y, amp, freq, phase;
        double At(double x, double r) const { return y + amp * std::sin(x / r * freq + phase); }
    };
    std::vector<Edge> edges;
    // Edges run from above the disc to below it, spaced by random shares of r. The heights must be
    // positive or y would never reach the bottom. With 0.12 to 0.3 the span of 2.25 r gives
    // between 8 and 19 edges before the closing one.
    for (double y = -r * 1.15; y < r * 1.1; y += r * rng.Uniform(minH, maxH))
        edges.push_back(
            {y, wobble * r * rng.Uniform(0.3, 1.0), rng.Uniform(1.5, 4.0), rng.Uniform(0, 2 * kPi)});
    // A flat last edge closes the bottom band. The loop's edges all start above 1.1 r, so this one
    // lies clear below them and below the disc, and no part of the disc is left without a band.
    edges.push_back({r * 1.3, 0, 1, 0});
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, tilt);
    constexpr int kSteps = 16;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        // The weights 0 to 0.3 and 0.55 to 1 never meet, so neighbouring bands always differ by at
        // least 0.25 in weight and stay distinct.
        const Color col = i % 2 == 0 ? a.Mix(b, rng.Uniform(0, 0.3)) : a.Mix(b, rng.Uniform(0.55, 1.0));
        cairo_new_path(cr);
        // The outline runs left to right along the upper edge and back along the lower one, which
        // makes a closed strip. It reaches 1.2 r to each side so that the rotated strips still
        // cover the disc.
        for (int s = 0; s <= kSteps; ++s) {
            const double x = -r * 1.2 + s * r * 2.4 / kSteps;
            cairo_line_to(cr, x, edges[i].At(x, r));
        }
        // Half a pixel of overlap keeps the seams from showing the background through.
        for (int s = kSteps; s >= 0; --s) {
            const double x = -r * 1.2 + s * r * 2.4 / kSteps;
            cairo_line_to(cr, x, edges[i + 1].At(x, r) + 0.5);
        }
        cairo_close_path(cr);
        SetColor(cr, col);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void Crater(cairo_t* cr, double x, double y, double cr0, Color dark) {
    // The lit far wall shows as a light crescent on the lower right, the bowl darker towards the light.
    const double rim = std::max(0.8, cr0 * 0.14);
    cairo_new_path(cr);
    cairo_arc(cr, x + rim * 0.6, y + rim * 0.6, cr0 + rim * 0.4, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
    cairo_fill(cr);
    SetColor(cr, dark.Darker(0.2), 0.85);
    // Drawn second and shifted the other way, so this disc hides the light one except on the lower
    // right. The fill before it has already emptied the path.
    cairo_arc(cr, x - rim * 0.3, y - rim * 0.3, cr0, 0, 2 * kPi);
    cairo_fill(cr);
}

void Craters(cairo_t* cr, double cx, double cy, double r, Color dark, Rng& rng, int count, double maxSize) {
    for (int i = 0; i < count; ++i) {
        // The square root spreads the craters evenly over the area; a plain uniform distance would
        // crowd them at the centre.
        const double a = rng.Uniform(0, 2 * kPi), d = std::sqrt(rng.Uniform()) * r * 0.85;
        Crater(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r * rng.Uniform(0.05, maxSize), dark);
    }
}

// Leaves a lumpy closed path behind for the caller to fill or stroke. The n corners stand at even
// angles, each between (1 - jag) and 1 times size from the centre, and the 0.8 flattens the shape
// a little.
void Blob(cairo_t* cr, double x, double y, double size, Rng& rng, int n = 9, double jag = 0.35) {
    std::vector<double> xs(n), ys(n);
    for (int i = 0; i < n; ++i) {
        const double a = i * 2 * kPi / n, rr = size * rng.Uniform(1 - jag, 1);
        xs[i] = x + std::cos(a) * rr;
        ys[i] = y + std::sin(a) * rr * 0.8;
    }
    SmoothClosedPath(cr, xs, ys);
}

// Jagged crack lines, each with a few branches.
void Cracks(cairo_t* cr, double cx, double cy, double r, Rng& rng, int count, Color c, double width,
            double alpha, bool glow) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // All lines are worked out before anything is stroked, since the same shapes are stroked up to
    // three times and must not draw new random numbers in between.
    std::vector<std::vector<std::pair<double, double>>> lines;
    for (int i = 0; i < count; ++i) {
        // The distance is uniform, without the square root Craters uses, so cracks start more
        // densely near the centre.
        double a = rng.Uniform(0, 2 * kPi), d = rng.Uniform(0, r * 0.8);
        double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d;
        double heading = rng.Uniform(0, 2 * kPi);
        std::vector<std::pair<double, double>> line{{x, y}};
        const int steps = rng.Int(4, 8);
        for (int s = 0; s < steps; ++s) {
            // The turn adds to the previous heading, so a line wanders instead of jittering about
            // one direction. Its 4 to 8 segments can carry it past r; the caller relies on the
            // lighting or a clip to cut it at the disc.
            heading += rng.Uniform(-0.9, 0.9);
            const double len = r * rng.Uniform(0.08, 0.2);
            x += std::cos(heading) * len;
            y += std::sin(heading) * len;
            line.push_back({x, y});
        }
        lines.push_back(line);
    }
    // One path for all lines, so where cracks cross the colour does not pile up.
    auto strokeAll = [&](double w, Color col, double al) {
        cairo_new_path(cr);
        for (const auto& line : lines) {
            cairo_move_to(cr, line[0].first, line[0].second);
            for (const auto& [x, y] : line) cairo_line_to(cr, x, y);
        }
        SetColor(cr, col, al);
        cairo_set_line_width(cr, w);
        cairo_stroke(cr);
    };
    // The glow is built from the widest stroke to the narrowest: for a width of 2.6, a faint 8.3
    // pixel halo, the crack itself, then a pale core of 0.9. Another order would bury the core.
    if (glow) strokeAll(width * 3.2, c, alpha * 0.25);
    strokeAll(width, c, alpha);
    if (glow) strokeAll(width * 0.35, {1, 0.95, 0.8}, alpha * 0.8);
}

struct Body {
    double cx, cy, r;
};

// Flat colours of the surface go on `surface`; the lighting turns them into a sphere on `target`.
template <typename Detail>
void Planet(Canvas& target, Canvas& surface, Body b, Color base, const SphereLook& look, Detail detail) {
    SetColor(surface.Cr(), base);
    cairo_paint(surface.Cr());
    detail(surface.Cr());
    LitSphere(PixelView::Of(target), PixelView::Of(surface), b.cx, b.cy, b.r, look);
    target.MarkDirty();
}

// Fields not passed here keep the SphereLook defaults; Asteroid and Comet change specular on the
// result afterwards.
SphereLook Look(Color atmosphere, double atmosphereAlpha, Color rim, double ambient = 0.25) {
    SphereLook look;
    look.atmosphere = atmosphere;
    look.atmosphereAlpha = atmosphereAlpha;
    look.rim = rim;
    look.ambient = ambient;
    return look;
}

// An oval spot in the lower half of the disc. Scaling comes after rotating, so the oval lies along
// the bands when given their tilt; for r = 68 it is about 16 pixels to each side and 9 up and
// down.
void Storm(cairo_t* cr, Body b, Color a, Color s, double tilt, Rng& rng) {
    cairo_save(cr);
    cairo_translate(cr, b.cx + b.r * rng.Uniform(-0.35, 0.1), b.cy + b.r * rng.Uniform(0.15, 0.4));
    cairo_rotate(cr, tilt);
    cairo_scale(cr, 1, 0.55);
    const double er = b.r * 0.24;
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, er);
    AddStop(p, 0, a.Lighter(0.6));
    AddStop(p, 0.55, s.Mix(a, 0.3));
    AddStop(p, 0.85, s.Darker(0.3));
    // Same colour as the stop before but with no alpha, so the rim fades out instead of ending in
    // a hard line.
    AddStop(p, 1, s.Darker(0.3), 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, er, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// Paints the kinds that are plain discs. The body of radius 68 leaves 16 pixels of canvas on each
// side for the atmosphere. DescribeTrap states the same canvas size and radius.
ArtImage Round(const TrapLook& look, Rng& rng) {
    Canvas canvas(168, 168), surface(168, 168);
    const Body b{84, 84, 68};
    const Color a = look.main, s = look.second;
    switch (look.kind) {
        case BodyKind::Banded:
            Planet(canvas, surface, b, a, Look(a.Lighter(0.3), 0.45, s.Lighter(0.5)), [&](cairo_t* cr) {
                Bands(cr, b.cx, b.cy, b.r, a, s, rng, 0.12, 0.3, 0.06, rng.Uniform(-0.35, 0.1));
            });
            break;
        case BodyKind::GasGiant:
            Planet(canvas, surface, b, a, Look(a.Lighter(0.4), 0.4, s.Lighter(0.6)), [&](cairo_t* cr) {
                // Drawn once and shared, so the storm lies in line with the bands.
                const double tilt = rng.Uniform(-0.3, 0.05);
                Bands(cr, b.cx, b.cy, b.r, a, s, rng, 0.06, 0.16, 0.05, tilt);
                Storm(cr, b, a, s, tilt, rng);
            });
            break;
        case BodyKind::Moon:
            Planet(canvas, surface, b, a, Look(a.Lighter(0.5), 0.2, a.Lighter(0.6), 0.2), [&](cairo_t* cr) {
                for (int i = 0; i < 4; ++i) {
                    Blob(cr, b.cx + rng.Uniform(-0.5, 0.5) * b.r, b.cy + rng.Uniform(-0.5, 0.5) * b.r,
                         b.r * rng.Uniform(0.2, 0.4), rng);
                    SetColor(cr, s, 0.35);
                    cairo_fill(cr);
                }
                Craters(cr, b.cx, b.cy, b.r, s, rng, 13, 0.2);
            });
            break;
        case BodyKind::Ice:
            Planet(canvas, surface, b, a, Look(s.Lighter(0.5), 0.55, {1, 1, 1}, 0.35), [&](cairo_t* cr) {
                Bands(cr, b.cx, b.cy, b.r, a, a.Mix(s, 0.4), rng, 0.15, 0.35, 0.03, rng.Uniform(-0.4, 0.4));
                Cracks(cr, b.cx, b.cy, b.r, rng, 7, s.Darker(0.2), 2.2, 0.7, false);
                Cracks(cr, b.cx, b.cy, b.r, rng, 5, {1, 1, 1}, 1.4, 0.8, false);
                // A white polar cap: the glow is centred on the disc's top edge, and the half
                // above it is cut away by the lighting. It writes pixels behind cairo's back,
                // hence the MarkDirty after it.
                Glow(PixelView::Of(surface), b.cx, b.cy - b.r, b.r * 0.7, {1, 1, 1}, 0.95);
                surface.MarkDirty();
            });
            break;
        case BodyKind::Lava: {
            Planet(canvas, surface, b, a, Look(s, 0.6, s, 0.3), [&](cairo_t* cr) {
                // One view serves all five glows because cairo draws nothing on the surface
                // between them. The surface must be marked dirty before Craters goes back to
                // cairo.
                const PixelView view = PixelView::Of(surface);
                for (int i = 0; i < 5; ++i) {
                    Glow(view, b.cx + rng.Uniform(-0.6, 0.6) * b.r, b.cy + rng.Uniform(-0.6, 0.6) * b.r,
                         b.r * rng.Uniform(0.3, 0.5), s, 0.4);
                }
                surface.MarkDirty();
                Craters(cr, b.cx, b.cy, b.r, a.Darker(0.3), rng, 6, 0.14);
            });
            // Molten cracks glow on the night side too, so they go on after the lighting.
            cairo_t* cr = canvas.Cr();
            cairo_save(cr);
            // The clip stops one pixel inside the disc, so cracks that run on past the body do not
            // paint over its soft edge or into the empty canvas.
            cairo_arc(cr, b.cx, b.cy, b.r - 1, 0, 2 * kPi);
            cairo_clip(cr);
            Cracks(cr, b.cx, b.cy, b.r, rng, 9, s, 2.6, 0.95, true);
            cairo_restore(cr);
            break;
        }
        case BodyKind::Ocean:
            Planet(canvas, surface, b, a, Look(a.Lighter(0.55), 0.6, a.Lighter(0.6)), [&](cairo_t* cr) {
                for (int i = 0; i < 6; ++i) {
                    const double x = b.cx + rng.Uniform(-0.75, 0.75) * b.r,
                                 y = b.cy + rng.Uniform(-0.7, 0.7) * b.r;
                    Blob(cr, x, y, b.r * rng.Uniform(0.18, 0.38), rng, 11, 0.45);
                    SetColor(cr, s);
                    // Keeps the path, so the same coastline can be stroked with a lighter shore
                    // over the land's edge.
                    cairo_fill_preserve(cr);
                    SetColor(cr, s.Lighter(0.5), 0.45);
                    cairo_set_line_width(cr, 2.5);
                    cairo_stroke(cr);
                }
                for (int i = 0; i < 7; ++i) {
                    cairo_save(cr);
                    cairo_translate(cr, b.cx + rng.Uniform(-0.8, 0.8) * b.r,
                                    b.cy + rng.Uniform(-0.85, 0.85) * b.r);
                    cairo_scale(cr, 1, 0.3);
                    Blob(cr, 0, 0, b.r * rng.Uniform(0.2, 0.45), rng, 9, 0.3);
                    // Cairo's path is not part of the saved state and its points are already
                    // transformed, so the flattened cloud survives the restore and is filled as
                    // built.
                    cairo_restore(cr);
                    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
                    cairo_fill(cr);
                }
            });
            break;
        // The remaining kinds have painters of their own, chosen in DrawTrap; one that came here
        // would give an empty image.
        default:
            break;
    }
    ArtImage image = canvas.Finish();
    image.bodyRadius = static_cast<float>(b.r);
    return image;
}

// Rings drawn per pixel: a profile of colour and alpha by distance from the planet, looked up in
// the ring's own plane and averaged over each pixel's footprint so the squashed edges stay smooth.
class RingSystem {
public:
    // Fills the profile from the inside out with ringlets of random width, strength and colour,
    // leaving a gap after about a third of them. For r = 56 the rings span 71.7 to 114.8 pixels,
    // so one of the 512 steps is about 0.08 pixels and a ringlet covers 33 to 93 steps.
    RingSystem(Body b, double tilt, Color a, Color s, Rng& rng)
        : b(b), cosT(std::cos(tilt)), sinT(std::sin(tilt)) {
        inner = b.r * 1.28;
        outer = b.r * 2.05;
        std::vector<std::array<double, 4>> profile(kSteps, {0, 0, 0, 0});  // premultiplied
        for (double rad = inner; rad < outer;) {
            const double w = b.r * rng.Uniform(0.05, 0.14);
            const double alpha = rng.Uniform(0.35, 0.85);
            const Color c = s.Mix(a, rng.Uniform(0, 0.5));
            for (int i = Index(rad); i < std::min(kSteps, Index(rad + w)); ++i)
                profile[i] = {c.r * alpha, c.g * alpha, c.b * alpha, alpha};
            rad += w + (rng.Chance(0.3) ? b.r * 0.05 : 0);
        }
        // Entry j holds the total of the first j steps, so the average over any stretch is a
        // difference of two entries divided by its length, at the same cost however wide the
        // stretch is.
        sums.assign(kSteps + 1, {0, 0, 0, 0});
        for (int i = 0; i < kSteps; ++i)
            for (int k = 0; k < 4; ++k) sums[i + 1][k] = sums[i][k] + profile[i][k];
    }

    // Paints the half of the rings behind the planet (front = false) or in front of it.
    void Paint(const PixelView& view, bool front) const {
        // Derivatives of the ring-plane coordinates per pixel step.
        const double dux = cosT, dvx = -sinT / kSquash, duy = sinT, dvy = cosT / kSquash;
        // Half the height and width of the tilted ellipse's bounding box, plus two pixels for soft
        // edges. For r = 56 and a tilt of -0.3 that is about 49 by 112.
        const double halfH = outer * std::sqrt(sinT * sinT + kSquash * kSquash * cosT * cosT) + 2;
        const double halfW = outer * std::sqrt(cosT * cosT + kSquash * kSquash * sinT * sinT) + 2;
        const int y0 = std::max(0, static_cast<int>(b.cy - halfH)),
                  y1 = std::min(view.height - 1, static_cast<int>(b.cy + halfH));
        const int x0 = std::max(0, static_cast<int>(b.cx - halfW)),
                  x1 = std::min(view.width - 1, static_cast<int>(b.cx + halfW));
        const double scale = kSteps / (outer - inner);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const double px = x + 0.5 - b.cx, py = y + 0.5 - b.cy;
                // Turns the pixel into the ring's own plane: u runs along the long axis, and v is
                // stretched by 1 / kSquash so that the ellipse becomes a circle and rho is a true
                // ring radius.
                const double u = px * dux + py * duy, v = px * dvx + py * dvy;
                // Y grows downwards, so the lower half is the near one. Each pixel belongs to
                // exactly one of the two passes, and nothing is blended twice along the seam.
                if ((v >= 0) != front) continue;
                const double rho = std::sqrt(u * u + v * v);
                // How far rho moves across one pixel, from its slopes in x and y. Without tilt it
                // is 1 at the ends of the long axis and 1 / 0.3, about 3.3, on the short one,
                // where ringlets are squeezed and need more averaging. The lower limit of 1 avoids
                // dividing by zero at the centre.
                const double foot =
                    (std::abs(u * dux + v * dvx) + std::abs(u * duy + v * dvy)) / std::max(rho, 1.0);
                const double lo = (rho - foot / 2 - inner) * scale, hi = (rho + foot / 2 - inner) * scale;
                if (hi <= 0 || lo >= kSteps) continue;
                // Sum clamps its argument but span is not clamped, so a pixel half outside the
                // rings gets half the alpha, which smooths the inner and outer edges.
                const auto s0 = Sum(lo), s1 = Sum(hi);
                const double span = hi - lo, alpha = (s1[3] - s0[3]) / span;
                // Also keeps the divisions by alpha below away from zero, as in the gaps between
                // ringlets.
                if (alpha <= 0.002) continue;
                // Behind the planet the rings sit a little dimmer, in its light.
                const double dim = front ? 1.0 : 0.75;
                // The averages are premultiplied while BlendOver expects a plain colour, so each
                // channel is divided by alpha again.
                BlendOver(view.At(x, y),
                          {(s1[0] - s0[0]) / span / alpha, (s1[1] - s0[1]) / span / alpha,
                           (s1[2] - s0[2]) / span / alpha},
                          alpha * dim);
            }
        }
    }

private:
    static constexpr int kSteps = 512;
    static constexpr double kSquash = 0.3;
    // The result may equal kSteps, which is valid as the end of a loop but not as a profile index.
    int Index(double rho) const {
        return std::clamp(static_cast<int>((rho - inner) / (outer - inner) * kSteps), 0, kSteps);
    }
    // Running total of the profile up to a fractional index.
    std::array<double, 4> Sum(double at) const {
        at = std::clamp(at, 0.0, double(kSteps));
        // At the very end i stays at 511 and f becomes 1, which yields the last total without
        // reading past it.
        const int i = std::min(static_cast<int>(at), kSteps - 1);
        const double f = at - i;
        std::array<double, 4> out;
        for (int k = 0; k < 4; ++k) out[k] = sums[i][k] + (sums[i + 1][k] - sums[i][k]) * f;
        return out;
    }

    Body b;
    double cosT, sinT, inner = 0, outer = 0;
    // Has kSteps + 1 entries of premultiplied red, green, blue and alpha, starting from zero; it
    // is not changed after construction.
    std::vector<std::array<double, 4>> sums;
};

ArtImage Ringed(const TrapLook& look, Rng& rng) {
    Canvas canvas(256, 192), surface(256, 192);
    const Body b{128, 96, 56};
    const double tilt = rng.Uniform(-0.42, -0.2);
    const Color a = look.main, s = look.second;
    // Built before the planet's bands are drawn, so its random numbers come first; both use the
    // same tilt so that bands and rings agree.
    const RingSystem rings(b, tilt, a, s, rng);
    // Half of the ring passes behind the planet, half in front.
    rings.Paint(PixelView::Of(canvas), false);
    Planet(canvas, surface, b, a, Look(a.Lighter(0.4), 0.35, s.Lighter(0.5)),
           [&](cairo_t* scr) { Bands(scr, b.cx, b.cy, b.r, a, a.Mix(s, 0.5), rng, 0.15, 0.3, 0.03, tilt); });
    rings.Paint(PixelView::Of(canvas), true);
    ArtImage image = canvas.Finish();
    // The radius of the planet alone; the rings are not counted.
    image.bodyRadius = static_cast<float>(b.r);
    return image;
}

ArtImage Asteroid(const TrapLook& look, Rng& rng) {
    Canvas canvas(168, 168), surface(168, 168);
    const Body b{84, 84, 70};
    const int n = 13;
    std::vector<double> xs(n), ys(n);
    // The squash has to remain the first number taken from rng, with this range, because
    // DescribeTrap replays just that draw to find the radius.
    const double squash = rng.Uniform(0.72, 0.9), turn = rng.Uniform(0, kPi);
    for (int i = 0; i < n; ++i) {
        const double a = i * 2 * kPi / n, rr = b.r * rng.Uniform(0.78, 1.0);
        const double x = std::cos(a) * rr, y = std::sin(a) * rr * squash;
        // The outline is squashed first and turned afterwards, so the narrow axis can point in any
        // direction.
        xs[i] = b.cx + x * std::cos(turn) - y * std::sin(turn);
        ys[i] = b.cy + x * std::sin(turn) + y * std::cos(turn);
    }
    cairo_t* scr = surface.Cr();
    SmoothClosedPath(scr, xs, ys);
    // Copied for the dark contour at the end, because the clip uses up the path. The copy belongs
    // to this function and is freed after the stroke.
    cairo_path_t* outline = cairo_copy_path(scr);
    SetColor(scr, look.main);
    cairo_fill_preserve(scr);
    // Keeps blotches and craters within the outline. The surface stays transparent outside it, and
    // that alpha is what gives the lit body its shape.
    cairo_clip(scr);
    for (int i = 0; i < 5; ++i) {
        Blob(scr, b.cx + rng.Uniform(-0.5, 0.5) * b.r, b.cy + rng.Uniform(-0.5, 0.5) * b.r,
             b.r * rng.Uniform(0.15, 0.3), rng);
        SetColor(scr, look.second, 0.35);
        cairo_fill(scr);
    }
    Craters(scr, b.cx, b.cy, b.r * 0.9, look.second, rng, 9, 0.17);
    cairo_reset_clip(scr);
    // Lit as a squashed sphere so the narrow sides fall into shadow like the round ones.
    SphereLook lit = Look(look.main, 0, look.main.Lighter(0.55), 0.18);
    lit.specular = 0.12;
    // The disc is slightly larger than the farthest outline point, which leaves room for the curve
    // to bulge between points.
    LitSphere(PixelView::Of(canvas), PixelView::Of(surface), b.cx, b.cy, b.r * 1.02, lit);
    canvas.MarkDirty();
    cairo_t* cr = canvas.Cr();
    cairo_append_path(cr, outline);
    cairo_set_line_width(cr, 2.0);
    SetColor(cr, look.second.Darker(0.5), 0.5);
    cairo_stroke(cr);
    cairo_path_destroy(outline);
    ArtImage image = canvas.Finish();
    // The mean of the long and short half axes, taken at 85 per cent because the outline dips
    // inwards. A squash of 0.8 gives 59.5 * 0.9 = 53.55.
    image.bodyRadius = static_cast<float>(b.r * 0.85 * (1 + squash) / 2);
    return image;
}

ArtImage Comet(const TrapLook& look, Rng& rng) {
    Canvas canvas(160, 256), surface(160, 256);
    const double hx = 80, hy = 204, hr = 28;
    const Color core = look.main, tail = look.second;
    const double sway = rng.Uniform(-18, 18);
    // The tail streams up from the head in three layers, bending a little and widening as it fades;
    // per pixel, because big gradient fills are slow in cairo.
    struct Layer {
        // Half widths at the head and at the top of the image, the strength, and the share of the
        // tail's length at which the layer has faded out.
        double head, top, alpha, reach;
        Color c;
    };
    const Layer layers[] = {{hr * 1.2, 62, 0.3, 1.0, tail},
                            {hr * 0.9, 38, 0.5, 0.8, tail.Lighter(0.3)},
                            {hr * 0.45, 14, 0.75, 0.6, core.Lighter(0.5)}};
    {
        const PixelView tailView = PixelView::Of(canvas);
        for (int y = 0; y < static_cast<int>(hy); ++y) {
            const double t = (hy - (y + 0.5)) / hy;  // 0 at the head, 1 at the top
            // Squaring t leaves the tail straight near the head and puts most of the bend at the
            // top, where it reaches the full sway.
            const double centre = hx + sway * t * t;
            for (const Layer& l : layers) {
                if (t >= l.reach) continue;
                const double half = l.head + (l.top - l.head) * std::sqrt(t);
                // Falls from 1 to 0.5 over the first 35 per cent of the reach, then evenly to 0;
                // both parts give 0.5 where they meet. In the first layer at t = 0.25 the half
                // width is 47.8 and the fade 0.64, so the middle has an alpha of about 0.19.
                const double fade = t < 0.35 * l.reach ? 1 - t / (0.35 * l.reach) * 0.5
                                                       : 0.5 * (l.reach - t) / (0.65 * l.reach);
                const int x0 = std::max(0, static_cast<int>(centre - half - 1));
                const int x1 = std::min(tailView.width - 1, static_cast<int>(centre + half + 1));
                for (int x = x0; x <= x1; ++x) {
                    const double across = std::abs(x + 0.5 - centre) / half;
                    // The cube keeps the middle nearly even and drops late: halfway out 0.875 is
                    // left.
                    const double edge = across >= 1 ? 0 : 1 - across * across * across;
                    BlendOver(tailView.At(x, y), l.c, l.alpha * fade * edge);
                }
            }
        }
        canvas.MarkDirty();
    }
    const PixelView view = PixelView::Of(canvas);
    for (int i = 0; i < 16; ++i) {
        const double t = rng.Uniform(0.12, 0.85);
        // Sparks follow the same bend as the tail and scatter wider with distance, up to about 37
        // pixels to each side at t = 0.5.
        const double y = hy - t * hy, x = hx + sway * t * t + rng.Uniform(-1, 1) * (hr + t * 36) * 0.8;
        Glow(view, x, y, rng.Uniform(3, 7), tail.Lighter(0.6), 0.9 * (1 - t));
    }
    Glow(view, hx, hy, hr * 2.1, tail, 0.75);
    SetColor(surface.Cr(), core);
    cairo_paint(surface.Cr());
    SphereLook lit = Look(tail.Lighter(0.4), 0.5, tail.Lighter(0.5), 0.5);
    lit.specular = 0.5;
    // Covers the middle of the halo just painted, so only its outer part shows. The view is still
    // good, since cairo has drawn on the surface but not on the canvas since it was taken.
    LitSphere(view, PixelView::Of(surface), hx, hy, hr, lit);
    Glow(view, hx - hr * 0.15, hy - hr * 0.2, hr * 0.8, {1, 1, 1}, 0.6);
    canvas.MarkDirty();
    ArtImage image = canvas.Finish();
    // The pivot is the head's centre as a fraction of the image, 0.5 and about 0.797, because the
    // tail makes the image much taller than the body.
    image.pivotX = static_cast<float>(hx / 160);
    image.pivotY = static_cast<float>(hy / 256);
    image.bodyRadius = static_cast<float>(hr);
    return image;
}

}  // namespace

// Index counts from 1 to 7; 0 would wrap to a huge array position. The result selects the case in
// DrawTrapMark, and 0 stands for a kind without a mark. Callers have to test for it, as
// DrawTrapMark draws a wavy ring for any number it does not list.
int TrapMarkOf(int world, int index) {
    switch (PaletteFor(world).traps[static_cast<size_t>(index - 1)].kind) {
        case BodyKind::Banded:
            return 1;
        case BodyKind::GasGiant:
            return 2;
        case BodyKind::Moon:
            return 3;
        case BodyKind::Ice:
            return 4;
        case BodyKind::Lava:
            return 5;
        case BodyKind::Ocean:
            return 6;
        default:
            return 0;
    }
}

// Builds one path for the mark, then paints it twice. Shapes have to stay within about 104 pixels
// of the centre as lines, since the dark stroke adds 7.5 and the canvas ends at 112.
ArtImage DrawTrapMark(int mark) {
    Canvas canvas(224, 224);
    cairo_t* cr = canvas.Cr();
    const double c = 112;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr);
    bool filled = false;  // the path is solid pieces, else lines
    switch (mark) {
        case 1: {  // a square frame
            const double h = 80, k = 14;
            cairo_new_sub_path(cr);
            // Cairo joins each arc to the previous one with a straight line, so four corner arcs
            // are enough for the whole frame.
            cairo_arc(cr, c + h - k, c - h + k, k, -kPi / 2, 0);
            cairo_arc(cr, c + h - k, c + h - k, k, 0, kPi / 2);
            cairo_arc(cr, c - h + k, c + h - k, k, kPi / 2, kPi);
            cairo_arc(cr, c - h + k, c - h + k, k, kPi, 3 * kPi / 2);
            cairo_close_path(cr);
            break;
        }
        case 2:  // three teeth pointing out: up, lower left, lower right
            for (int i = 0; i < 3; ++i) {
                const double a = -kPi / 2 + i * 2 * kPi / 3, w = 0.42;
                cairo_move_to(cr, c + std::cos(a - w) * 64, c + std::sin(a - w) * 64);
                cairo_line_to(cr, c + std::cos(a) * 106, c + std::sin(a) * 106);
                cairo_line_to(cr, c + std::cos(a + w) * 64, c + std::sin(a + w) * 64);
                cairo_close_path(cr);
            }
            filled = true;
            break;
        case 3:  // a ring of eight dots
            for (int i = 0; i < 8; ++i) {
                // The offset of an eighth of pi places the dots evenly about the axes instead of
                // on them.
                const double a = i * kPi / 4 + kPi / 8;
                // Without a new sub-path, cairo would link each dot to the next with a line.
                cairo_new_sub_path(cr);
                cairo_arc(cr, c + std::cos(a) * 86, c + std::sin(a) * 86, 10, 0, 2 * kPi);
            }
            filled = true;
            break;
        case 4:  // six spokes
            for (int i = 0; i < 6; ++i) {
                const double a = i * kPi / 3;
                cairo_move_to(cr, c + std::cos(a) * 72, c + std::sin(a) * 72);
                cairo_line_to(cr, c + std::cos(a) * 104, c + std::sin(a) * 104);
            }
            break;
        case 5:  // a ring broken into four arcs
            for (int i = 0; i < 4; ++i) {
                const double a = i * kPi / 2 + kPi / 4;
                cairo_new_sub_path(cr);
                cairo_arc(cr, c, c, 84, a - 0.42, a + 0.42);
            }
            break;
        default: {  // a wavy ring
            constexpr int kSteps = 96;
            for (int i = 0; i <= kSteps; ++i) {
                // Seven whole waves per turn, so the ring meets itself at the end; the radius
                // swings between 77 and 93.
                const double a = i * 2 * kPi / kSteps, r = 85 + 8 * std::sin(a * 7);
                cairo_line_to(cr, c + std::cos(a) * r, c + std::sin(a) * r);
            }
            cairo_close_path(cr);
            break;
        }
    }
    // A dark edge under a white core: light on dark bodies and dark on light ones.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_set_source_rgba(cr, 0.02, 0.02, 0.08, 0.85);
    // Lines show 3.5 pixels of dark on each side of the 8 pixel white stroke. Solid pieces show 3,
    // since the fill covers the inner half of this stroke.
    cairo_set_line_width(cr, filled ? 6 : 15);
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    if (filled) {
        cairo_fill(cr);
    } else {
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
    }
    cairo_path_destroy(path);
    return canvas.Finish();
}

ArtImage DrawTrap(int world, int index) {
    const TrapLook& look = PaletteFor(world).traps[static_cast<size_t>(index - 1)];
    // The same world and index always give the same picture. DescribeTrap builds the same text, so
    // the two must be changed together.
    Rng rng("Trap/" + std::to_string(world) + "/" + std::to_string(index));
    switch (look.kind) {
        case BodyKind::Ringed:
            return Ringed(look, rng);
        case BodyKind::Asteroid:
            return Asteroid(look, rng);
        case BodyKind::Comet:
            return Comet(look, rng);
        default:
            return Round(look, rng);
    }
}

// Gives the size, pivot and body radius DrawTrap would give, without the cost of painting and
// without pixels. The numbers are copies of those in the painters.
ArtImage DescribeTrap(int world, int index) {
    const TrapLook& look = PaletteFor(world).traps[static_cast<size_t>(index - 1)];
    ArtImage image;
    switch (look.kind) {
        case BodyKind::Ringed:
            image.width = 256, image.height = 192, image.bodyRadius = 56;
            break;
        case BodyKind::Asteroid: {
            // The squash is the first number the asteroid draws.
            Rng rng("Trap/" + std::to_string(world) + "/" + std::to_string(index));
            const double squash = rng.Uniform(0.72, 0.9);
            image.width = 168, image.height = 168;
            // Written as the same calculation as in Asteroid, so that both report the same radius.
            image.bodyRadius = static_cast<float>(70 * 0.85 * (1 + squash) / 2);
            break;
        }
        case BodyKind::Comet:
            image.width = 160, image.height = 256;
            image.pivotX = static_cast<float>(80.0 / 160), image.pivotY = static_cast<float>(204.0 / 256);
            image.bodyRadius = 28;
            break;
        default:
            image.width = 168, image.height = 168, image.bodyRadius = 68;
            break;
    }
    return image;
}

}  // namespace nuxa::art
