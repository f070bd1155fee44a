#pragma once
// The remover below the view: whatever solid body falls onto it is destroyed. Each removal
// also drops the oldest entry of the spawner's list of live traps. Contacts: step 4.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class IngameManagers;

class DeleteTrap : public Component {
public:
    Ref<IngameManagers> Round;  // the round whose view it hangs under (set by the scene)

    void OnCollisionEnter2D(Collider2D& other) override;
};

}  // namespace nuxa
