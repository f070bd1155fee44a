/*
 * Moves a value from a start to an end by mixing the two at an eased fraction of the cycle. Begin
 * fixes both ends when the tween first moves, and Render then computes the value from them afresh,
 * so no error builds up from step to step. Settings that shape the end have to be made before
 * Begin.
 */
#pragma once
// A tween of one value (float, Vec2, Vec3 or Color) read and written through a getter and a
// setter. The target's liveness guards both: once the target is gone neither is called again.
#include <functional>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace nuxa {

// t is not clamped: from 2 to 6, a t of 1.1 gives 6.4, so an easing curve may overshoot.
inline float TweenLerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec2 TweenLerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
inline Vec3 TweenLerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline Color TweenLerp(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}
template <typename V>
V TweenAdd(const V& a, const V& b) {
    return a + b;
}
inline Color TweenAdd(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

template <typename V>
class ValueTween final : public Tween {
public:
    using Getter = std::function<V()>;
    using Setter = std::function<void(const V&)>;
    // Adjusts the end once the start is known (shortest-way rotations).
    using EndResolver = std::function<V(const V& start, const V& end)>;

    // Zero, negative and NaN durations all become 0, which Render treats as being at the end.
    ValueTween(std::shared_ptr<Liveness> targetLife, Getter get, Setter set, V end, float seconds)
        : getter(std::move(get)),
          setter(std::move(set)),
          endValue(end),
          givenEnd(end),
          seconds(seconds > 0 ? seconds : 0) {
        target = std::move(targetLife);
    }

    std::shared_ptr<Tween> SetRelative(bool value = true) override {
        relative = value;
        return shared_from_this();
    }
    void SetEndResolver(EndResolver resolver) { endResolver = std::move(resolver); }

    const V& StartValue() const { return startValue; }
    const V& EndValue() const { return endValue; }

protected:
    void Begin() override {
        startValue = getter();
        // Computed from givenEnd, not from endValue, so running Begin again does not add the
        // offset twice. Start 3 with a relative 2 ends at 5.
        endValue = relative ? TweenAdd(startValue, givenEnd) : givenEnd;
        if (endResolver) endValue = endResolver(startValue, endValue);
    }
    void Render(double cycleTime, int cycle) override {
        float t = seconds > 0 ? static_cast<float>(cycleTime / seconds) : 1.0f;
        // Flipped before easing, so the way back retraces the same curve: a quarter into cycle 1,
        // t is 0.75.
        if (loopType == LoopType::Yoyo && cycle % 2 == 1) t = 1 - t;
        setter(TweenLerp(startValue, endValue, Easing::Evaluate(ease, t)));
    }
    // Needs Begin to have run, since startValue is a default value until then.
    void Rewind() override { setter(startValue); }
    double CycleSeconds() const override { return seconds; }

private:
    Getter getter;
    Setter setter;
    EndResolver endResolver;
    V startValue{};
    V endValue;
    V givenEnd;
    double seconds;
    bool relative = false;
};

}  // namespace nuxa
