#pragma once
// A box collider: `size` in local units, scaled by the object's world scale and turned with its
// world z rotation, centred at `offset`.
#include "engine/physics/Collider2D.h"

namespace nuxa {

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};

    Shape2D WorldShape() const override;
};

}  // namespace nuxa
