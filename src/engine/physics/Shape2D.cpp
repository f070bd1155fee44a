#include "engine/physics/Shape2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DetMath.h"

namespace nuxa {
namespace {

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// Distance check of a circle against a box, done in the box's own frame.
bool CircleBox(const Shape2D& circle, const Shape2D& box) {
    const Vec2 d = circle.center - box.center;
    const float lx = std::clamp(Dot(d, box.axisX), -box.halfSize.x, box.halfSize.x);
    const float ly = std::clamp(Dot(d, box.axisY), -box.halfSize.y, box.halfSize.y);
    const Vec2 closest = box.center + box.axisX * lx + box.axisY * ly;
    return (circle.center - closest).SqrLength() <= circle.radius * circle.radius;
}

float Reach(const Shape2D& box, Vec2 axis) {
    return box.halfSize.x * std::fabs(Dot(box.axisX, axis)) +
           box.halfSize.y * std::fabs(Dot(box.axisY, axis));
}

// Separating axes: the two axes of each box.
bool BoxBox(const Shape2D& a, const Shape2D& b) {
    const Vec2 d = b.center - a.center;
    for (Vec2 axis : {a.axisX, a.axisY, b.axisX, b.axisY}) {
        if (std::fabs(Dot(d, axis)) > Reach(a, axis) + Reach(b, axis)) return false;
    }
    return true;
}

// The thinnest a shape is across: a path of steps no longer than half of it cannot step over it.
float Thickness(const Shape2D& s) {
    return s.kind == Shape2D::Kind::Circle ? 2 * s.radius : 2 * std::min(s.halfSize.x, s.halfSize.y);
}

}  // namespace

Shape2D Shape2D::Circle(Vec2 center, float radius) {
    Shape2D s;
    s.kind = Kind::Circle;
    s.center = center;
    s.radius = std::fabs(radius);
    return s;
}

Shape2D Shape2D::Box(Vec2 center, Vec2 size, float degrees) {
    Shape2D s;
    s.kind = Kind::Box;
    s.center = center;
    s.halfSize = {std::fabs(size.x) / 2, std::fabs(size.y) / 2};
    if (degrees != 0) {
        const float r = degrees * Mathf::Deg2Rad;
        const float c = DetMath::Cos(r), sn = DetMath::Sin(r);
        s.axisX = {c, sn};
        s.axisY = {-sn, c};
    }
    return s;
}

Rect Shape2D::Bounds() const {
    if (kind == Kind::Circle) return {center.x - radius, center.y - radius, 2 * radius, 2 * radius};
    const float ex = Reach(*this, {1, 0});
    const float ey = Reach(*this, {0, 1});
    return {center.x - ex, center.y - ey, 2 * ex, 2 * ey};
}

bool Shape2D::Contains(Vec2 point) const {
    const Vec2 d = point - center;
    if (kind == Kind::Circle) return d.SqrLength() <= radius * radius;
    return std::fabs(Dot(d, axisX)) <= halfSize.x && std::fabs(Dot(d, axisY)) <= halfSize.y;
}

bool Overlaps(const Shape2D& a, const Shape2D& b) {
    using K = Shape2D::Kind;
    if (a.kind == K::Circle && b.kind == K::Circle) {
        const float r = a.radius + b.radius;
        return (a.center - b.center).SqrLength() <= r * r;
    }
    if (a.kind == K::Circle) return CircleBox(a, b);
    if (b.kind == K::Circle) return CircleBox(b, a);
    return BoxBox(a, b);
}

bool SweptOverlaps(const Shape2D& a, Vec2 travel, const Shape2D& b) {
    if (Overlaps(a, b)) return true;
    const float length = travel.Length();
    if (length == 0) return false;
    if (a.kind == Shape2D::Kind::Circle && b.kind == Shape2D::Kind::Circle) {
        // Closest approach of b's centre to the segment a's centre ran along.
        const Vec2 start = a.center - travel;
        const float t = std::clamp(Dot(b.center - start, travel) / (length * length), 0.0f, 1.0f);
        const float r = a.radius + b.radius;
        return (start + travel * t - b.center).SqrLength() <= r * r;
    }
    // Convex shapes: positions at most half the thinner shape apart cannot miss each other.
    const float step = std::max(0.5f * std::min(Thickness(a), Thickness(b)), 1e-3f);
    const int steps = std::min(256, static_cast<int>(std::ceil(length / step)));
    Shape2D moved = a;
    for (int i = 0; i < steps; ++i) {
        moved.center = a.center - travel * (static_cast<float>(i) / static_cast<float>(steps));
        if (Overlaps(moved, b)) return true;
    }
    return false;
}

}  // namespace nuxa
