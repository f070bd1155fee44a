#include "engine/physics/Collider2D.h"

#include "engine/physics/Physics2D.h"

namespace nuxa {

Collider2D::Collider2D() : id(++lastId) {}

bool Collider2D::Overlaps(const Collider2D& other) const {
    return nuxa::Overlaps(WorldShape(), other.WorldShape());
}

void Collider2D::OnEnable() {
    hasLastCenter = false;  // back after a break: no sweep from where it was before
    Physics2D::Attach(*this);
}

void Collider2D::OnDisable() {
    Physics2D::Detach(*this);
}

}  // namespace nuxa
