/*
 * Keeps a list of toggles and, when one comes on, turns the others off through SetIsOn, so their
 * listeners run.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace nuxa {

void ToggleGroup::Register(Toggle& toggle) {
    for (const auto& t : toggles)
        if (t.Get() == &toggle) return;
    toggles.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase_if(toggles, [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
    // Loops over a copy because those listeners may register or unregister toggles, which would
    // invalidate the iterators.
    for (const auto& t : std::vector<Ref<Toggle>>(toggles)) {
        if (t && t.Get() != &toggle && t->isOn()) t->SetIsOn(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles.begin(), toggles.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

}  // namespace nuxa
