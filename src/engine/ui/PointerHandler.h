#pragma once
// What a UI component implements to take pointer input from the EventSystem. Positions are
// screen pixels, origin bottom left (as Input gives them). The EventSystem finds a handler by
// walking up from the topmost element under the pointer, so a click on a button's label or icon
// reaches the button.
#include "engine/core/Math.h"

namespace nuxa {

struct PointerEventData {
    Vec2 position{};       // now
    Vec2 pressPosition{};  // where the press began
    Vec2 delta{};          // movement since the last event, pixels
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    // Takes presses and clicks (buttons, toggles, fields, sliders).
    virtual bool WantsClicks() const { return false; }
    // Takes drags (sliders, scroll views).
    virtual bool WantsDrag() const { return false; }
    // False: the drag begins with the press (a slider follows the finger at once).
    virtual bool UsesDragThreshold() const { return true; }
    // Whether input reaches it now (interactable, enabled, not in a non-interactable group).
    virtual bool AcceptsPointer() const { return true; }

    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    // Keyboard focus (input fields): selected by a press on it, deselected by a press elsewhere.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
};

}  // namespace nuxa
