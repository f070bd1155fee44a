/*
 * Decides at pointer down whether the press may click; the click only reads that decision, so the
 * time of release does not matter.
 */
#include "engine/ui/Button.h"

#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"

namespace nuxa {

void Button::OnEnable() {
    Selectable::OnEnable();
    shownAt = Time::unscaledTimeExact;
    pressArmed = false;  // a press that began before the button was there never clicks it
}

bool Button::IsArmed() const {
    return Time::unscaledTimeExact - shownAt >= armDelay - Time::kEpsilon;
}

void Button::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    // With armDelay 0.5, a press 0.6 s after enabling but 0.3 s after the previous press stays
    // unarmed.
    pressArmed = IsArmed() && (armDelay <= 0 || Time::unscaledTimeExact - EventSystem::PreviousPressTime() >=
                                                    armDelay - Time::kEpsilon);
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!pressArmed) return;
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace nuxa
