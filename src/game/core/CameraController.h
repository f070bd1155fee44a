#pragma once
// A camera that stays centred on the object tagged "Player" and keeps its own depth (offset.z).
// Runs in LateUpdate (step 8), after the star has moved.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace nuxa {

class CameraController : public Component {
public:
    Ref<GameObject> player;
    Vec3 offset{0, 0, -10};

    void Start() override;
    void LateUpdate() override;
};

}  // namespace nuxa
