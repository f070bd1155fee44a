/*
 * Builds the circle afresh on each call; scales of -3 and 2 turn radius 0.5 into 1.5, ignoring
 * sign.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace nuxa {

Shape2D CircleCollider2D::WorldShape() const {
    const Transform& t = transform();
    const Vec3 scale = t.lossyScale();
    return Shape2D::Circle(t.TransformPoint(offset).xy(),
                           radius * std::max(std::fabs(scale.x), std::fabs(scale.y)));
}

}  // namespace nuxa
