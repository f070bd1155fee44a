#include "engine/physics/Shape2D.h"

#include <cmath>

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
        const float c = std::cos(r), sn = std::sin(r);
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

}  // namespace nuxa
