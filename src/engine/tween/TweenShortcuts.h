#pragma once
// Tweens of the properties the game animates; each returns the running tween (see Tween.h) and
// ends by itself when the animated object is destroyed.
// - Transform: world and local position (whole or one axis), local scale, rotation in Euler
//   degrees (world or local, turning the short way round on each axis).
// - Any component with a `Color color` member (sprite renderers, UI images and texts): colour and
//   alpha; with a `float fillAmount` member (UI images): the fill.
#include <concepts>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace nuxa {

std::shared_ptr<Tween> DOMove(Transform& transform, Vec3 end, float seconds);
std::shared_ptr<Tween> DOMoveX(Transform& transform, float end, float seconds);
std::shared_ptr<Tween> DOMoveY(Transform& transform, float end, float seconds);
std::shared_ptr<Tween> DOLocalMove(Transform& transform, Vec3 end, float seconds);
std::shared_ptr<Tween> DOLocalMoveX(Transform& transform, float end, float seconds);
std::shared_ptr<Tween> DOLocalMoveY(Transform& transform, float end, float seconds);
std::shared_ptr<Tween> DOScale(Transform& transform, Vec3 end, float seconds);
std::shared_ptr<Tween> DOScale(Transform& transform, float end, float seconds);  // all three axes
std::shared_ptr<Tween> DORotate(Transform& transform, Vec3 endEuler, float seconds);
std::shared_ptr<Tween> DOLocalRotate(Transform& transform, Vec3 endEuler, float seconds);

template <typename T>
concept ColorTarget = std::derived_from<T, Object> && requires(T& t) {
    t.color = Color{};
    Color{t.color};
};
template <typename T>
concept FillTarget = std::derived_from<T, Object> && requires(T& t) {
    t.fillAmount = 0.0f;
    float{t.fillAmount};
};

template <ColorTarget T>
std::shared_ptr<Tween> DOColor(T& target, Color end, float seconds) {
    T* p = &target;
    return Tweens::To<Color>(
        target.Life(), [p] { return p->color; }, [p](const Color& c) { p->color = c; }, end, seconds);
}

// Alpha only, so a colour tween on the same target can run alongside.
template <ColorTarget T>
std::shared_ptr<Tween> DOFade(T& target, float endAlpha, float seconds) {
    T* p = &target;
    return Tweens::To<float>(
        target.Life(), [p] { return p->color.a; }, [p](const float& a) { p->color.a = a; }, endAlpha,
        seconds);
}

template <FillTarget T>
std::shared_ptr<Tween> DOFillAmount(T& target, float end, float seconds) {
    T* p = &target;
    return Tweens::To<float>(
        target.Life(), [p] { return p->fillAmount; }, [p](const float& v) { p->fillAmount = v; }, end,
        seconds);
}

}  // namespace nuxa
