#pragma once
// Base of the 2D colliders. A collider takes part in contacts while it is enabled and its object
// is active; `isTrigger` picks trigger contacts (OnTriggerEnter2D) over solid ones
// (OnCollisionEnter2D). Sizes are in world units of the object's local space: the object's
// world scale, rotation and position apply (a circle grows with the larger of its x/y scales).
// The Physics2D system finds the contacts; colliders on one object never touch each other.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/physics/Shape2D.h"

namespace nuxa {

class Collider2D : public Component {
public:
    Collider2D();

    bool isTrigger = false;
    Vec2 offset{};  // centre, from the object's origin in its local space

    // The shape as it stands in the world now.
    virtual Shape2D WorldShape() const = 0;
    Rect bounds() const { return WorldShape().Bounds(); }
    bool OverlapPoint(Vec2 worldPoint) const { return WorldShape().Contains(worldPoint); }
    bool Overlaps(const Collider2D& other) const;
    // Enabled, alive and on an active object.
    bool TakesPart() const { return isActiveAndEnabled(); }
    // Unique for the life of the program; contact order follows it (creation order).
    uint32_t Id() const { return id; }

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class Physics2D;
    uint32_t id;
    // Where the shape's centre was at the last contact step, for the sweep of the next one.
    Vec2 lastCenter{};
    bool hasLastCenter = false;
    static inline uint32_t lastId = 0;
};

}  // namespace nuxa
