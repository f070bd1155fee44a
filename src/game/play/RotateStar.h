#pragma once
// Spins a star in the fixed step (step 4): `planet` turns it about the screen normal at
// rotateSpeed degrees per second once the round runs (beforStartSpeed before); `airline` holds
// it at the Euler angles `rotate`, which the player movement sets on every heading change.
// Instance is the most recently created one (the player star's).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/play/PlayerType.h"

namespace nuxa {

class RoundState;

class RotateStar : public Component {
public:
    static inline RotateStar* Instance = nullptr;
    float rotateSpeed = 120;
    float beforStartSpeed = 30;
    PlayerType playertype = PlayerType::planet;
    bool ChangeDirection = false;
    Vec3 rotate{};
    // The round whose start speeds the spin up (handed in when the round places the star).
    std::shared_ptr<RoundState> State;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    void FixedUpdate() override;
};

}  // namespace nuxa
