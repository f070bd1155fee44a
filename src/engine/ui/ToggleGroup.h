#pragma once
// Makes its toggles a set of radio buttons: turning one on turns the others off. Without
// allowSwitchOff the one that is on cannot be turned off by a click.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    // Called by Toggle (setting toggle.group registers it).
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    void NotifyToggleOn(Toggle& toggle);
    bool AnyTogglesOn() const;

private:
    std::vector<Ref<Toggle>> toggles;
};

}  // namespace nuxa
