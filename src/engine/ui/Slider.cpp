/*
 * Holds a number in a range and maps it both ways: a pointer position becomes a share from 0 to 1
 * and then a value, and the value becomes anchors for the fill and the handle. LateUpdate places
 * the parts again, so direct edits to the range or direction show without a SetValue.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace nuxa {

float Slider::Clamped(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN compares unequal even to itself, so SetValue would take it for a change on every call.
    if (std::isnan(v)) v = lo;
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    const float next = Clamped(v);
    if (next == currentValue) return;
    currentValue = next;
    PlaceParts();
    onValueChanged.Invoke(currentValue);
}

void Slider::SetValueWithoutNotify(float v) {
    currentValue = Clamped(v);
    PlaceParts();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Reversed ends work too: 4 between a minimum of 10 and a maximum of 0 gives 0.6.
    return Mathf::Clamp01((currentValue - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(t));
}

void Slider::Awake() {
    currentValue = Clamped(currentValue);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) FollowPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) FollowPointer(e.position);
}

void Slider::FollowPointer(Vec2 screen) {
    // The handle's anchors are relative to its parent, so mapping the pointer onto that same area
    // puts the handle where the pointer is.
    const RectTransform* area = handleRect ? handleRect->ParentRect() : nullptr;
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    const Rect r = area->ScreenRect();
    const float t = direction == Direction::LeftToRight ? (r.width > 0 ? (screen.x - r.x) / r.width : 0)
                                                        : (r.height > 0 ? (screen.y - r.y) / r.height : 0);
    SetNormalizedValue(t);
}

void Slider::PlaceParts() {
    const float t = normalizedValue();
    const bool across = direction == Direction::LeftToRight;
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin = {0, 0};
        fill->anchorMax = across ? Vec2{t, 1} : Vec2{1, t};
    }
    if (RectTransform* handle = handleRect.Get()) {
        // Both anchors share t along the slide, so the handle moves without stretching, while the
        // fill spans from 0 to t.
        handle->anchorMin = across ? Vec2{t, 0} : Vec2{0, t};
        handle->anchorMax = across ? Vec2{t, 1} : Vec2{1, t};
    }
}

void Slider::LateUpdate() {
    PlaceParts();
    Selectable::LateUpdate();
}

}  // namespace nuxa
