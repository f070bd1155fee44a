#pragma once
// A circle collider: `radius` in local units, scaled by the larger of the object's world x/y
// scales, centred at `offset`.
#include "engine/physics/Collider2D.h"

namespace nuxa {

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    Shape2D WorldShape() const override;
};

}  // namespace nuxa
