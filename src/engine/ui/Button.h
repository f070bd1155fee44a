#pragma once
// A button: onClick runs when a press and its release both land on this interactable button
// (see EventSystem). A click on a child (its label or icon) is a click on the button.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace nuxa {

class Button : public Selectable {
public:
    Event<> onClick;

    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace nuxa
