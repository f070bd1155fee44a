#pragma once
// Base of the in-game overlay panels (pause, result, game over): while one is up the round
// controller's UIEnabled is set, so presses do not steer the star. Panels call Show when they
// become visible and Hide when they are hidden; both do nothing outside a round.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class IngameManagers;

class GenericUIScript : public Component {
public:
    // The round the panel lies over (set by the scene that builds it); unset outside a round.
    Ref<IngameManagers> Round;

    void Show();
    void Hide();
};

}  // namespace nuxa
