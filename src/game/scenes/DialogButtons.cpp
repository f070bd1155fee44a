/*
 * Places Ok every frame from Cancel's current state; an unset Cancel counts as hidden.
 */
#include "game/scenes/DialogButtons.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace nuxa {

void DialogButtons::LateUpdate() {
    if (!ok) return;
    ok->anchoredPosition.x = cancel && cancel->activeSelf() ? besideX : aloneX;
}

}  // namespace nuxa
