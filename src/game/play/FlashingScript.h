#pragma once
// The crash flash: each time its object is shown (OnEnable) the lens, a UI element over the
// play field, is put on the star's screen position and grows to StreachingScale and back to
// nothing on real time (the game is frozen at a crash), then the flash object hides itself.
// With reduced motion (Comfort) there is no flash: the lens, half as large, fades in faintly
// and out again over the same time.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Sequence;
class RectTransform;
class RoundStage;

class FlashingScript : public Component {
public:
    Ref<RectTransform> LensTransform;
    // The stage whose star it flashes over (set by the scene).
    Ref<RoundStage> Stage;
    float StreachingScale = 60;
    float StreachingDourationSec = 0.5f;
    float ShrenkingDourationSec = 0.5f;
    Vec3 PosPall{};
    // The lens's strongest alpha in the soft fade of reduced motion.
    float SoftFadeAlpha = 0.3f;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Sequence> sequence;
    float lensAlpha = -1;  // the lens's own alpha, kept while a soft fade changes it
};

}  // namespace nuxa
