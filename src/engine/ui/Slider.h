#pragma once
// A slider: a value between minValue and maxValue (whole numbers optionally) that follows the
// finger from the press on (no drag threshold). onValueChanged runs when the value changes,
// whether by the finger or by SetValue; SetValueWithoutNotify changes it silently. The fill
// (stretched from the start to the value) and the handle (centred on the value) are moved
// through their anchors; the handle's parent, or the slider itself, is the area the finger maps
// onto.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace nuxa {

class RectTransform;

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, BottomToTop };

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    float value() const { return currentValue; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0..1 between min and max.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    bool WantsDrag() const override { return true; }
    bool UsesDragThreshold() const override { return false; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

    void Awake() override;
    void LateUpdate() override;

private:
    float Clamped(float v) const;
    void FollowPointer(Vec2 screen);
    void PlaceParts();
    float currentValue = 0;
};

}  // namespace nuxa
