#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "engine/physics/Shape2D.h"

namespace nuxa {
namespace {

// A slow, obvious reference: shapes as polygons (circles as many-sided ones) that overlap when
// a corner of one is inside the other or two edges cross.
using Polygon = std::vector<Vec2>;

Polygon ToPolygon(const Shape2D& s, float grow) {
    Polygon p;
    if (s.kind == Shape2D::Kind::Circle) {
        for (int i = 0; i < 64; ++i) {
            const float a = i * 2 * Mathf::PI / 64;
            // Outside the true circle slightly, so the polygon's edge is not inside it.
            const float r = s.radius * grow / std::cos(Mathf::PI / 64);
            p.push_back(s.center + Vec2{std::cos(a), std::sin(a)} * r);
        }
        return p;
    }
    const Vec2 hx = s.axisX * (s.halfSize.x * grow), hy = s.axisY * (s.halfSize.y * grow);
    return {s.center - hx - hy, s.center + hx - hy, s.center + hx + hy, s.center - hx + hy};
}

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

bool Inside(const Polygon& poly, Vec2 p) {
    for (size_t i = 0; i < poly.size(); ++i) {
        if (Cross(poly[(i + 1) % poly.size()] - poly[i], p - poly[i]) < 0) return false;
    }
    return true;
}

bool Cross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
    const float d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

bool Reference(const Shape2D& a, const Shape2D& b, float grow) {
    const Polygon pa = ToPolygon(a, grow), pb = ToPolygon(b, grow);
    for (Vec2 p : pa) {
        if (Inside(pb, p)) return true;
    }
    for (Vec2 p : pb) {
        if (Inside(pa, p)) return true;
    }
    for (size_t i = 0; i < pa.size(); ++i) {
        for (size_t j = 0; j < pb.size(); ++j) {
            if (Cross(pa[i], pa[(i + 1) % pa.size()], pb[j], pb[(j + 1) % pb.size()])) return true;
        }
    }
    return false;
}

Shape2D Random(std::mt19937& rng) {
    std::uniform_real_distribution<float> pos(-2, 2), size(0.1f, 2), angle(0, 360);
    if (rng() % 2) return Shape2D::Circle({pos(rng), pos(rng)}, size(rng) / 2);
    return Shape2D::Box({pos(rng), pos(rng)}, {size(rng), size(rng)}, angle(rng));
}

TEST(Shape2D, OverlapsAgreeWithAPolygonReference) {
    std::mt19937 rng(7);
    int checked = 0, overlapping = 0;
    for (int i = 0; i < 3000; ++i) {
        const Shape2D a = Random(rng), b = Random(rng);
        // Skip pairs within a hair of touching, where polygon rounding decides.
        const bool shrunk = Reference(a, b, 0.99f), grown = Reference(a, b, 1.01f);
        if (shrunk != grown) continue;
        ++checked;
        overlapping += shrunk;
        ASSERT_EQ(Overlaps(a, b), shrunk) << "case " << i;
        ASSERT_EQ(Overlaps(b, a), shrunk) << "case " << i << " swapped";
    }
    EXPECT_GT(checked, 2500);
    EXPECT_GT(overlapping, 300);  // the sweep saw both answers
}

TEST(Shape2D, BoundsAndContainsOfATurnedBox) {
    const Shape2D box = Shape2D::Box({1, 1}, {2, 2}, 45);
    const Rect r = box.Bounds();
    EXPECT_NEAR(r.width, 2 * std::sqrt(2.0f), 1e-5);
    EXPECT_NEAR(r.x, 1 - std::sqrt(2.0f), 1e-5);
    EXPECT_TRUE(box.Contains({1, 1 + 1.4f}));    // the top corner
    EXPECT_FALSE(box.Contains({1.95f, 1.95f}));  // inside the bounds, outside the turned box
}

}  // namespace
}  // namespace nuxa
