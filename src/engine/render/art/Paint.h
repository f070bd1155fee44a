#pragma once
// Drawing helpers shared by the art kit's pictures: paths (stars, rounded shapes, smooth blobs)
// and the soft effects (glows, sphere shading) that give the bodies their look.
#include <cairo.h>

#include <functional>
#include <vector>

#include "engine/render/art/Color.h"

namespace nuxa::art {

constexpr double kPi = 3.14159265358979323846;

void SetColor(cairo_t* cr, Color c, double alpha = 1.0);
void AddStop(cairo_pattern_t* p, double offset, Color c, double alpha = 1.0);

// Closed paths (nothing is filled; the caller picks the source and fills or strokes).
void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
// Star with `points` tips; rotation 0 puts a tip straight up. `round` softens the tips (0..1).
void StarPath(cairo_t* cr, double cx, double cy, int points, double outer, double inner, double rotation,
              double round = 0.0);
// A smooth closed curve through the given points (Catmull-Rom turned into Bezier segments).
void SmoothClosedPath(cairo_t* cr, const std::vector<double>& xs, const std::vector<double>& ys);

// A soft round glow fading to nothing at `radius` (a Gaussian-like fall-off).
void RadialGlow(cairo_t* cr, double cx, double cy, double radius, Color c, double alpha);

// Shades the disc (cx, cy, r) as a lit sphere with cairo gradients, for small spheres drawn in
// cairo groups (bigger bodies use LitSphere in Pixels.h). Draws over what is inside the disc.
void ShadeSphere(cairo_t* cr, double cx, double cy, double r, Color rim, double shadow = 0.7);
// A star whose points are cut into two facets each, lit from the top-left, with rounded tips.
// Callers add a glow at the centre if they want it to shine.
void FacetedStar(cairo_t* cr, double cx, double cy, int points, double outer, double inner, double rotation,
                 Color light, Color dark, Color edge, double edgeWidth);

// Draws `shape` (which paints in any colours it likes) with a soft drop shadow under it.
void WithShadow(cairo_t* cr, double dx, double dy, double alpha, const std::function<void(cairo_t*)>& shape);

}  // namespace nuxa::art
