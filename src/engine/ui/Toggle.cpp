/*
 * Keeps an on/off state, its look and its group in step. Clicks and both setters end in Set, which
 * updates the state and look, then lets the group turn the others off, and only then calls this
 * toggle's listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ToggleGroup.h"

namespace nuxa {

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}
void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    if (value == on) {
        // Refreshed even without a change, since the graphic or sprite names may have been
        // assigned since.
        ShowState();
        return;
    }
    on = value;
    ShowState();
    // This runs for silent changes too, and the toggles it turns off do notify their own
    // listeners.
    if (on && groupRef) groupRef->NotifyToggleOn(*this);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (groupRef) groupRef->Unregister(*this);
    groupRef = group;
    if (group) {
        group->Register(*this);
        if (on) group->NotifyToggleOn(*this);
    }
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    if (on && groupRef && !groupRef->allowSwitchOff) return;
    SetIsOn(!on);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowState();
}

void Toggle::OnDestroy() {
    if (groupRef) groupRef->Unregister(*this);
}

void Toggle::ShowState() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(on);
    const std::string& name = on ? onSprite : offSprite;
    if (!name.empty()) {
        if (auto* image = GetComponent<Image>(); image && image->spriteName() != name) image->SetSprite(name);
    }
}

}  // namespace nuxa
