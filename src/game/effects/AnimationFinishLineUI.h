#pragma once
// The finish-line mark of Mission mode: turns about its own forward axis at rotateSpeed degrees
// per second of game time, only in Mission mode.
#include "engine/core/Component.h"

namespace nuxa {

class AnimationFinishLineUI : public Component {
public:
    float rotateSpeed = 90;

    // Step 5 of the frame.
    void Update() override;
};

}  // namespace nuxa
