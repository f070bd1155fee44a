/*
 * Turns an easing id and a progress value into eased progress through a table of plain function
 * pointers. Each one runs a tweeny curve from 0 to 1, and a parallel table of names maps text to
 * the same ids. The id is the index into both tables, so they and the Ease enumeration must keep
 * one order.
 */
#include "engine/tween/Ease.h"

#include <tweeny/easing.h>

#include <array>

namespace nuxa {
namespace {

using Curve = float (*)(float);

// The argument serves only to deduce the curve's type. The lambda captures nothing, which lets it
// convert to a function pointer.
template <typename Library>
constexpr Curve Wrap(Library) {
    return [](float t) { return Library::template run<float>(t, 0.0f, 1.0f); };
}

using E = tweeny::easing;
// In the order of the Ease enumeration.
// clang-format off
constexpr std::array<Curve, 31> kCurves = {
    Wrap(E::linear),
    Wrap(E::sinusoidalIn),  Wrap(E::sinusoidalOut),  Wrap(E::sinusoidalInOut),
    Wrap(E::quadraticIn),   Wrap(E::quadraticOut),   Wrap(E::quadraticInOut),
    Wrap(E::cubicIn),       Wrap(E::cubicOut),       Wrap(E::cubicInOut),
    Wrap(E::quarticIn),     Wrap(E::quarticOut),     Wrap(E::quarticInOut),
    Wrap(E::quinticIn),     Wrap(E::quinticOut),     Wrap(E::quinticInOut),
    Wrap(E::exponentialIn), Wrap(E::exponentialOut), Wrap(E::exponentialInOut),
    Wrap(E::circularIn),    Wrap(E::circularOut),    Wrap(E::circularInOut),
    Wrap(E::elasticIn),     Wrap(E::elasticOut),     Wrap(E::elasticInOut),
    Wrap(E::backIn),        Wrap(E::backOut),        Wrap(E::backInOut),
    Wrap(E::bounceIn),      Wrap(E::bounceOut),      Wrap(E::bounceInOut),
};

// The position is the id: "OutQuad" is at index 5, as Ease::OutQuad is.
constexpr std::array<std::string_view, 31> kNames = {
    "Linear",
    "InSine",    "OutSine",    "InOutSine",
    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",
    "InQuart",   "OutQuart",   "InOutQuart",
    "InQuint",   "OutQuint",   "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",
    "InCirc",    "OutCirc",    "InOutCirc",
    "InElastic", "OutElastic", "InOutElastic",
    "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce",  "InOutBounce",
};
// clang-format on

static_assert(static_cast<size_t>(Ease::InOutBounce) + 1 == kCurves.size(), "one curve per Ease");

}  // namespace

// A NaN progress fails the first test and gives 0.
float Easing::Evaluate(Ease ease, float t) {
    // The library's curves take t unclamped and some miss their ends (exponential out gives
    // 0.999 at 1): the ends are pinned here.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    auto index = static_cast<size_t>(ease);
    // A value cast from outside the enumeration falls back to OutQuad instead of reading past the
    // table.
    if (index >= kCurves.size()) index = static_cast<size_t>(Ease::OutQuad);
    return kCurves[index](t);
}

// The match is exact, case included. On failure ease is left untouched, so a caller can preset a
// default.
bool Easing::FromName(std::string_view name, Ease& ease) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            ease = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

}  // namespace nuxa
