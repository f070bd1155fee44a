#pragma once
// A button that pops in: its scale grows from 0.7 to 1 over 0.8 s, ten times over, and then
// stays at 1.
#include "engine/core/Component.h"

namespace nuxa {

class AnimationFadeButtonControl : public Component {
public:
    static constexpr int kRepeats = 10;
    static constexpr float kSeconds = 0.8f;

    void Start() override;
};

}  // namespace nuxa
