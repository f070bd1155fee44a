#pragma once
// A button: onClick runs when a press and its release both land on this interactable button
// (see EventSystem). A click on a child (its label or icon) is a click on the button.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace nuxa {

class Button : public Selectable {
public:
    Event<> onClick;
    // Seconds of unscaled time after the button appears (is enabled), and after the press before
    // (anywhere on the screen), in which a press does not click: for a button that appears where
    // the player was tapping at play, such as one that starts a video. Taps kept up at a
    // playing rhythm never press it; a deliberate tap after a moment's stillness does.
    // 0: every press clicks.
    float armDelay = 0;

    void OnEnable() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData&) override;
    // Whether a press now would click (armDelay has passed since the button appeared).
    bool IsArmed() const;

private:
    double shownAt = 0;
    bool pressArmed = true;
};

}  // namespace nuxa
