/*
 * Builds the transform tweens: a getter and a setter around one property go to Tweens::To, which
 * registers the tween and returns it. The lambdas hold a raw Transform pointer, and the life of
 * its GameObject goes along as the target, so that the pointer is not used once the object is
 * gone. Rotations also get an end resolver that picks the short way round.
 */
#include "engine/tween/TweenShortcuts.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace nuxa {
namespace {

std::shared_ptr<Liveness> LifeOf(Transform& transform) {
    return transform.gameObject().Life();
}

// Returns an angle equal to `to` apart from whole turns and at most half a turn from `from`. From
// 350 to 10 the difference is -340, its remainder is 20 and the result is 370, so the turn goes up
// through 360 and not back through 180.
float ShortWay(float from, float to) {
    float delta = std::remainder(to - from, 360.0f);  // -180..180
    return from + delta;
}

Vec3 ShortWay(const Vec3& from, const Vec3& to) {
    return {ShortWay(from.x, to.x), ShortWay(from.y, to.y), ShortWay(from.z, to.z)};
}

}  // namespace

std::shared_ptr<Tween> DOMove(Transform& transform, Vec3 end, float seconds) {
    Transform* t = &transform;
    return Tweens::To<Vec3>(
        LifeOf(transform), [t] { return t->position(); }, [t](const Vec3& v) { t->SetPosition(v); }, end,
        seconds);
}

std::shared_ptr<Tween> DOMoveX(Transform& transform, float end, float seconds) {
    Transform* t = &transform;
    return Tweens::To<float>(
        LifeOf(transform), [t] { return t->position().x; },
        [t](const float& x) {
            // The other axes are read again at each write, so a DOMoveY on the same transform can
            // run alongside.
            Vec3 p = t->position();
            t->SetPosition({x, p.y, p.z});
        },
        end, seconds);
}

std::shared_ptr<Tween> DOMoveY(Transform& transform, float end, float seconds) {
    Transform* t = &transform;
    return Tweens::To<float>(
        LifeOf(transform), [t] { return t->position().y; },
        [t](const float& y) {
            Vec3 p = t->position();
            t->SetPosition({p.x, y, p.z});
        },
        end, seconds);
}

std::shared_ptr<Tween> DOLocalMove(Transform& transform, Vec3 end, float seconds) {
    Transform* t = &transform;
    return Tweens::To<Vec3>(
        LifeOf(transform), [t] { return t->localPosition; }, [t](const Vec3& v) { t->localPosition = v; },
        end, seconds);
}

std::shared_ptr<Tween> DOLocalMoveX(Transform& transform, float end, float seconds) {
    Transform* t = &transform;
    return Tweens::To<float>(
        LifeOf(transform), [t] { return t->localPosition.x; },
        [t](const float& x) { t->localPosition.x = x; }, end, seconds);
}

std::shared_ptr<Tween> DOLocalMoveY(Transform& transform, float end, float seconds) {
    Transform* t = &transform;
    return Tweens::To<float>(
        LifeOf(transform), [t] { return t->localPosition.y; },
        [t](const float& y) { t->localPosition.y = y; }, end, seconds);
}

std::shared_ptr<Tween> DOScale(Transform& transform, Vec3 end, float seconds) {
    Transform* t = &transform;
    return Tweens::To<Vec3>(
        LifeOf(transform), [t] { return t->localScale; }, [t](const Vec3& v) { t->localScale = v; }, end,
        seconds);
}

std::shared_ptr<Tween> DOScale(Transform& transform, float end, float seconds) {
    // From a scale of (1, 2, 1), an end of 3 leads to (3, 3, 3): the axes start apart and finish
    // equal.
    return DOScale(transform, Vec3{end, end, end}, seconds);
}

std::shared_ptr<Tween> DORotate(Transform& transform, Vec3 endEuler, float seconds) {
    Transform* t = &transform;
    auto tween = Tweens::To<Vec3>(
        LifeOf(transform), [t] { return t->eulerAngles(); }, [t](const Vec3& v) { t->SetEulerAngles(v); },
        endEuler, seconds);
    // Runs in Begin after a relative end has been added, so a relative 270 from 0 turns to -90,
    // and a relative 360 does not turn at all.
    tween->SetEndResolver([](const Vec3& from, const Vec3& to) { return ShortWay(from, to); });
    return tween;
}

std::shared_ptr<Tween> DOLocalRotate(Transform& transform, Vec3 endEuler, float seconds) {
    Transform* t = &transform;
    auto tween = Tweens::To<Vec3>(
        LifeOf(transform), [t] { return t->localEulerAngles; },
        [t](const Vec3& v) { t->localEulerAngles = v; }, endEuler, seconds);
    // The stored angles can finish outside 0..360, such as at 370 for an end of 10 reached from
    // 350.
    tween->SetEndResolver([](const Vec3& from, const Vec3& to) { return ShortWay(from, to); });
    return tween;
}

}  // namespace nuxa
