/*
 * Turns the hover, press and interactable states into a tint and a scale, eased a little each
 * frame and written to the RectTransform. The eased values live in shownTint and shownScale, so
 * OnDisable resets them along with the rectangle.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace nuxa {

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // The walk starts at this object, so a CanvasGroup on the widget itself counts as well.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (auto* group = t->gameObject().GetComponent<CanvasGroup>(); group && !group->interactable)
            return false;
    }
    return true;
}

void Selectable::OnEnable() {
    ApplyLook(true);
}

void Selectable::OnDisable() {
    hovered = pressed = false;
    if (auto* rt = GetComponent<RectTransform>()) {
        rt->visualTint = Color::white();
        rt->visualScale = 1;
    }
    shownTint = Color::white();
    shownScale = 1;
}

void Selectable::LateUpdate() {
    ApplyLook(false);
}

void Selectable::ApplyLook(bool instant) {
    const bool usable = IsInteractable();
    const Color target = !usable              ? disabledColor
                         : pressed && hovered ? pressedColor
                         : hovered            ? highlightedColor
                                              : normalColor;
    const float targetScale = usable && pressed && hovered ? pressedScale : 1;
    // The step is a share of the distance left, so the look eases out: a 0.016 s frame with a 0.08
    // s fade gives 0.2, and two frames cover 36%.
    const float t = instant || fadeDuration <= 0 ? 1 : Mathf::Clamp01(Time::unscaledDeltaTime / fadeDuration);
    shownTint = Color::Lerp(shownTint, target, t);
    shownScale = Mathf::LerpUnclamped(shownScale, targetScale, t);
    if (auto* rt = GetComponent<RectTransform>()) {
        rt->visualTint = shownTint;
        rt->visualScale = shownScale;
    }
}

}  // namespace nuxa
