/*
 * Turns a pointer click into onClick while the button is interactable.
 */
#include "engine/ui/Button.h"

namespace nuxa {

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace nuxa
