#pragma once
// Easing curves for tweens. Evaluate maps the linear progress t of a tween (0..1) to the eased
// progress; t <= 0 gives exactly 0 and t >= 1 exactly 1, so every tween starts and ends on its
// values. Elastic and Back curves overshoot between the ends. The default ease is OutQuad.
#include <string_view>

namespace nuxa {

// clang-format off
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on

namespace Easing {
float Evaluate(Ease ease, float t);
// "OutQuad" -> Ease::OutQuad (scene data names its eases); false when unknown.
bool FromName(std::string_view name, Ease& ease);
}  // namespace Easing

}  // namespace nuxa
