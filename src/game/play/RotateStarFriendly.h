#pragma once
// The friendly star's spinner: like RotateStar, but its `rotate` comes with the object and
// nothing changes it. Fixed step (step 4).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/play/PlayerType.h"

namespace nuxa {

class RotateStarFriendly : public Component {
public:
    float rotateSpeed = 90;
    float beforStartSpeed = 30;
    bool ChangeDirection = false;
    PlayerType playertype = PlayerType::planet;
    Vec3 rotate{};

    void FixedUpdate() override;
};

}  // namespace nuxa
