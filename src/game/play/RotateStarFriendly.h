#pragma once
// The friendly star's spinner: a RotateStar that turns at 90 degrees per second and is never the
// player star's Instance; its `rotate` comes with the object and nothing changes it.
#include "game/play/RotateStar.h"

namespace nuxa {

class RotateStarFriendly : public RotateStar {
public:
    RotateStarFriendly() { rotateSpeed = 90; }

    void Awake() override {}
    void OnDestroy() override {}
};

}  // namespace nuxa
