#pragma once
// An on/off switch: a click flips isOn and runs onValueChanged(isOn). The look follows isOn:
// `graphic` (a check mark) shows only when on, and when `onSprite` / `offSprite` are set the
// image on the toggle's object swaps between them ("ToggleOn" / "ToggleOff" of the art kit).
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace nuxa {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;
    std::string onSprite, offSprite;
    Event<bool> onValueChanged;

    bool isOn() const { return on; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    void SetGroup(ToggleGroup* group);
    ToggleGroup* group() const { return groupRef.Get(); }

    void OnPointerClick(const PointerEventData&) override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Set(bool value, bool notify);
    void ShowState();
    bool on = false;
    Ref<ToggleGroup> groupRef;
};

}  // namespace nuxa
