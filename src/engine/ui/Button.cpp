#include "engine/ui/Button.h"

#include "engine/time/Time.h"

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
    pressArmed = IsArmed();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!pressArmed) return;
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace nuxa
