#pragma once
// The remover below the view: whatever solid body falls onto it is destroyed. Each removal
// also drops the oldest entry of the spawner's list of live traps. Contacts: step 4.
#include "engine/core/Component.h"

namespace nuxa {

class DeleteTrap : public Component {
public:
    void OnCollisionEnter2D(Collider2D& other) override;
};

}  // namespace nuxa
