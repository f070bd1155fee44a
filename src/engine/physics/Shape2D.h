#pragma once
// A collider's shape in world units, and the overlap tests between shapes. Boxes may be turned
// (oriented boxes); touching counts as overlapping.
#include "engine/core/Math.h"

namespace nuxa {

struct Shape2D {
    enum class Kind { Circle, Box };
    Kind kind = Kind::Circle;
    Vec2 center{};
    float radius = 0;  // circle
    Vec2 halfSize{};   // box, along its own axes
    Vec2 axisX{1, 0};  // box: unit axes (turned by the box's rotation)
    Vec2 axisY{0, 1};

    static Shape2D Circle(Vec2 center, float radius);
    static Shape2D Box(Vec2 center, Vec2 size, float degrees = 0);

    // Axis-aligned bounds: x, y = bottom-left corner.
    Rect Bounds() const;
    bool Contains(Vec2 point) const;
};

bool Overlaps(const Shape2D& a, const Shape2D& b);
// Whether `a`, moved by `travel` up to where it is now, touched `b` (standing where it is) at any
// point of the way: the test of two shapes that both moved, with `travel` their relative motion.
// Translation only; a turn during the move is not followed.
bool SweptOverlaps(const Shape2D& a, Vec2 travel, const Shape2D& b);

}  // namespace nuxa
