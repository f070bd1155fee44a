#pragma once
// The crash flash: each time its object is shown (OnEnable) the lens, a UI element over the
// play field, is put on the star's screen position and grows to StreachingScale and back to
// nothing on real time (the game is frozen at a crash), then the flash object hides itself.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Sequence;
class RectTransform;

class FlashingScript : public Component {
public:
    Ref<RectTransform> LensTransform;
    float StreachingScale = 60;
    float StreachingDourationSec = 0.5f;
    float ShrenkingDourationSec = 0.5f;
    Vec3 PosPall{};

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Sequence> sequence;
};

}  // namespace nuxa
