#pragma once
// A scroll view: dragging inside the viewport moves the content (vertically, and horizontally
// when asked) and, with inertia, it glides on after release, slowing by decelerationRate (the
// part of the speed left after one second). The content is clamped to the viewport: it never
// shows empty space past its ends. The content should hang from the top of the viewport
// (anchors and pivot at the top); its size comes from its layout group. A drag that starts on
// a button inside the view scrolls and cancels that button's click. Runs on unscaled time.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace nuxa {

class RectTransform;

class ScrollRect : public Component, public PointerHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: this object's rectangle
    bool vertical = true;
    bool horizontal = false;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Vec2 velocity{};  // canvas units per second

    // 1 = at the top, 0 = at the bottom (1 when the content fits).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float t);
    // How far the content can move, canvas units (0 when it fits).
    Vec2 ScrollRange() const;
    bool IsDragging() const { return dragging; }

    bool WantsDrag() const override { return true; }
    bool AcceptsPointer() const override { return isActiveAndEnabled(); }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    void LateUpdate() override;

private:
    RectTransform* View() const;
    float PixelsPerUnit() const;
    void Move(Vec2 deltaUnits);
    void Clamp();
    bool dragging = false;
};

}  // namespace nuxa
