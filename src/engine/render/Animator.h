#pragma once
// A minimal animator: while enabled it plays one built-in looping clip on its object, chosen by
// name; disabling it puts the object back as it was when the clip started (its first update).
//   "Pulse"  scale breathes by +- pulseScale (fraction), one beat per second
//   "Spin"   turns clockwise, half a turn per second
//   "Blink"  the SpriteRenderer's alpha dips to blinkMinAlpha of itself and back, once a second
//   "Float"  bobs up and down by floatHeight world units, once every two seconds
//   "Pop"    grows from zero to its scale with a small overshoot in 0.35 s, then holds
// `speed` multiplies the clip's rate. Runs in Update on game time, or unscaled time when
// useUnscaledTime is set (menus shown while play is frozen).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace nuxa {

class Animator : public Component {
public:
    std::string clip = "Pulse";
    float speed = 1;
    bool useUnscaledTime = false;
    float pulseScale = 0.08f;
    float blinkMinAlpha = 0.25f;
    float floatHeight = 0.1f;

    float time() const { return elapsed; }

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void Capture();
    void Apply();

    float elapsed = 0;
    Vec3 baseScale{1, 1, 1};
    Vec3 baseRotation{};
    Vec3 basePosition{};
    float baseAlpha = 1;
    bool warned = false;
    bool captured = false;
};

}  // namespace nuxa
