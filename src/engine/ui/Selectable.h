#pragma once
// Base of the widgets that take presses (Button, Toggle, Slider, InputField): the interactable
// flag and the look of the states. Pressed and highlighted (hovered with a mouse) tint and
// shrink the widget a little; a non-interactable widget looks disabled (dimmed) and gets no
// input. The look is applied in LateUpdate (step 8) through the RectTransform's visual tint and
// scale, so it covers the widget's children (label, icon) and never fights colour tweens.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace nuxa {

class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    Color normalColor = Color::white();
    Color highlightedColor{0.93f, 0.94f, 1.0f, 1};
    Color pressedColor{0.80f, 0.80f, 0.84f, 1};
    Color disabledColor{0.62f, 0.62f, 0.66f, 0.55f};
    float pressedScale = 0.94f;
    // Seconds (unscaled) to move between looks.
    float fadeDuration = 0.08f;

    // interactable, enabled, on an active object, and no CanvasGroup above says otherwise.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed; }
    bool IsHighlighted() const { return hovered; }

    bool WantsClicks() const override { return true; }
    bool AcceptsPointer() const override { return IsInteractable(); }
    void OnPointerEnter(const PointerEventData&) override { hovered = true; }
    void OnPointerExit(const PointerEventData&) override { hovered = false; }
    void OnPointerDown(const PointerEventData&) override { pressed = IsInteractable(); }
    void OnPointerUp(const PointerEventData&) override { pressed = false; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    bool hovered = false;
    bool pressed = false;

private:
    void ApplyLook(bool instant);
    Color shownTint = Color::white();
    float shownScale = 1;
};

}  // namespace nuxa
