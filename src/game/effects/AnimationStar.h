#pragma once
// A pulsing star: its scale swings between what it was at start and 0.2 less on each axis, each
// half taking Duration; the first half holds the starting scale. Stops when hidden or destroyed.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace nuxa {

class Tween;

class AnimationStar : public Component {
public:
    Transform* StarSprite = nullptr;  // the object's own transform
    float Duration = 0.5f;
    Vec3 Scale1{1, 1, 1};
    Vec3 Scale2{0.8f, 0.8f, 0.8f};

    void Start() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    void Grow();
    void Shrink();
    void Stop();
    std::shared_ptr<Tween> scaler1, scaler2;
};

}  // namespace nuxa
