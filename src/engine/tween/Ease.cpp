/*
 * Turns linear progress into eased progress through a table of plain function pointers indexed by
 * the Ease value. Some entries are the local curves built on DetMath, the others wrap the tweeny
 * library's. Evaluate handles the ends and bad indices before it calls a curve, and FromName
 * searches a parallel table of names, so both tables must follow the enumeration's order.
 */
#include "engine/tween/Ease.h"

#include <tweeny/easing.h>

#include <array>

#include "engine/core/DetMath.h"

namespace nuxa {
namespace {

using Curve = float (*)(float);

// The library's sine, exponential and elastic curves call the C library's sinf, cosf and powf,
// whose last bits differ between platforms; these are the same formulas on DetMath.
constexpr float kPi = 3.14159265358979323846f;
float InSine(float t) { return -DetMath::Cos(t * kPi / 2) + 1; }
float OutSine(float t) { return DetMath::Sin(t * kPi / 2); }
float InOutSine(float t) { return -0.5f * (DetMath::Cos(t * kPi) - 1); }
float InExpo(float t) { return DetMath::Exp2(10 * (t - 1)); }
float OutExpo(float t) { return -DetMath::Exp2(-10 * t) + 1; }
// Each half of the time covers half of the rise: t = 0.25 doubles to 0.5 and gives 0.5 * 2^-5 =
// 0.015625, and t = 0.75 gives the mirrored 0.984375.
float InOutExpo(float t) {
    t *= 2;
    if (t < 1) return 0.5f * DetMath::Exp2(10 * (t - 1));
    return 0.5f * (-DetMath::Exp2(-10 * (t - 1)) + 2);
}
float InElastic(float t) {
    if (t <= 0.00001f) return 0;
    if (t >= 0.999f) return 1;
    // s is a quarter of the period p, which puts the sine at -1 when the shifted t is 0, so the
    // curve arrives at exactly the end value.
    const float p = .3f, s = p / 4;
    t -= 1;
    return -(DetMath::Exp2(10 * t) * DetMath::Sin((t - s) * (2 * kPi) / p));
}
float OutElastic(float t) {
    if (t <= 0.00001f) return 0;
    if (t >= 0.999f) return 1;
    const float p = .3f, s = p / 4;
    return DetMath::Exp2(-10 * t) * DetMath::Sin((t - s) * (2 * kPi) / p) + 1;
}
float InOutElastic(float t) {
    if (t <= 0.00001f) return 0;
    if (t >= 0.999f) return 1;
    t *= 2;
    const float p = .3f * 1.5f, s = p / 4;
    // The halves meet at 0.5: with the shifted t at 0 the sine is -1, and both formulas give 0.5.
    if (t < 1) {
        t -= 1;
        return -0.5f * (DetMath::Exp2(10 * t) * DetMath::Sin((t - s) * (2 * kPi) / p));
    }
    t -= 1;
    return DetMath::Exp2(-10 * t) * DetMath::Sin((t - s) * (2 * kPi) / p) * .5f + 1;
}

// The argument only lets the compiler deduce the library's curve type. The lambda captures
// nothing, which is what allows it to convert to a Curve pointer.
template <typename Library>
constexpr Curve Wrap(Library) {
    return [](float t) { return Library::template run<float>(t, 0.0f, 1.0f); };
}

using E = tweeny::easing;
// In the order of the Ease enumeration.
// clang-format off
constexpr std::array<Curve, 31> kCurves = {
    Wrap(E::linear),
    InSine,                 OutSine,                 InOutSine,
    Wrap(E::quadraticIn),   Wrap(E::quadraticOut),   Wrap(E::quadraticInOut),
    Wrap(E::cubicIn),       Wrap(E::cubicOut),       Wrap(E::cubicInOut),
    Wrap(E::quarticIn),     Wrap(E::quarticOut),     Wrap(E::quarticInOut),
    Wrap(E::quinticIn),     Wrap(E::quinticOut),     Wrap(E::quinticInOut),
    InExpo,                 OutExpo,                 InOutExpo,
    Wrap(E::circularIn),    Wrap(E::circularOut),    Wrap(E::circularInOut),
    InElastic,              OutElastic,              InOutElastic,
    Wrap(E::backIn),        Wrap(E::backOut),        Wrap(E::backInOut),
    Wrap(E::bounceIn),      Wrap(E::bounceOut),      Wrap(E::bounceInOut),
};

// FromName casts the index found here straight to Ease, so a new name needs the same position as
// its enumerator: InQuad is 4 in both.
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

float Easing::Evaluate(Ease ease, float t) {
    // The library's curves take t unclamped and some miss their ends (exponential out gives
    // 0.999 at 1): the ends are pinned here.
    if (!(t > 0)) return 0;
    // NaN never gets this far, because the negated test above sends it to 0.
    if (t >= 1) return 1;
    auto index = static_cast<size_t>(ease);
    // A value outside the enumeration falls back to the default ease instead of reading past the
    // table.
    if (index >= kCurves.size()) index = static_cast<size_t>(Ease::OutQuad);
    return kCurves[index](t);
}

// Names must match exactly, case included. On failure ease is left untouched, so a caller's preset
// value survives.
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
