#pragma once
// Turns its object about the vertical axis at 100 degrees per second (Update, step 5, game
// time): a flip that the drawing shows only where something reads the y angle.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace nuxa {

class Rotate : public Component {
public:
    void Start() override;
    void Update() override;

private:
    Vec3 angles{};
};

}  // namespace nuxa
