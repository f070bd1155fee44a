#pragma once
// A friendly star: falls at Speed world units per second (LateUpdate, step 8, game time) and is
// collected when the player's star touches it: the round counts it and plays the collect
// effect where it was.
#include "engine/core/Component.h"

namespace nuxa {

class StarInGame : public Component {
public:
    float Speed = 10;

    void LateUpdate() override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace nuxa
