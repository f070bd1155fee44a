/*
 * Builds the box from the current transform on each call and caches nothing, so movement shows at
 * once.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/GameObject.h"

namespace nuxa {

Shape2D BoxCollider2D::WorldShape() const {
    const Transform& t = transform();
    const Vec3 scale = t.lossyScale();
    return Shape2D::Box(t.TransformPoint(offset).xy(), {size.x * scale.x, size.y * scale.y},
                        t.eulerAngles().z);
}

}  // namespace nuxa
