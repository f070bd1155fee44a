/*
 * Turns drags into movement of the content's anchoredPosition and carries the motion on after
 * release. OnDrag converts pixels to canvas units, moves the content and updates velocity; once
 * OnEndDrag clears the dragging flag, LateUpdate glides with that velocity. Both paths go through
 * Clamp, whose limits come from the current view and content sizes.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/DetMath.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace nuxa {

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

// A 1200-unit view covering 600 pixels gives 0.5, so a 10-pixel drag moves 20 units. A missing
// view or a zero size gives 1, so OnDrag never divides by zero.
float ScrollRect::PixelsPerUnit() const {
    RectTransform* view = View();
    if (!view) return 1;
    const float units = view->Size().y;
    const float pixels = view->ScreenRect().height;
    return units > 0 && pixels > 0 ? pixels / units : 1;
}

Vec2 ScrollRect::ScrollRange() const {
    RectTransform* view = View();
    RectTransform* c = content.Get();
    if (!view || !c) return {};
    const Vec2 viewSize = view->Size(), contentSize = c->Size();
    return {std::max(0.0f, contentSize.x - viewSize.x), std::max(0.0f, contentSize.y - viewSize.y)};
}

// With a range of 1800 units and y at 450 the result is 0.75.
float ScrollRect::verticalNormalizedPosition() const {
    const float range = ScrollRange().y;
    RectTransform* c = content.Get();
    if (range <= 0 || !c) return 1;
    return 1 - Mathf::Clamp01(c->anchoredPosition.y / range);
}

void ScrollRect::SetVerticalNormalizedPosition(float t) {
    if (RectTransform* c = content.Get()) {
        c->anchoredPosition.y = (1 - Mathf::Clamp01(t)) * ScrollRange().y;
        velocity = {};
    }
}

void ScrollRect::Move(Vec2 d) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (horizontal) c->anchoredPosition.x += d.x;
    if (vertical) c->anchoredPosition.y += d.y;
    Clamp();
}

void ScrollRect::Clamp() {
    RectTransform* c = content.Get();
    if (!c) return;
    const Vec2 range = ScrollRange();
    // Content hangs from the top-left: y grows as it scrolls up, x goes negative to the left.
    if (vertical) {
        const float y = Mathf::Clamp(c->anchoredPosition.y, 0, range.y);
        // Reaching an end stops that axis, or the glide would keep pushing against it.
        if (y != c->anchoredPosition.y) velocity.y = 0;
        c->anchoredPosition.y = y;
    }
    if (horizontal) {
        const float x = Mathf::Clamp(c->anchoredPosition.x, -range.x, 0);
        if (x != c->anchoredPosition.x) velocity.x = 0;
        c->anchoredPosition.x = x;
    }
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
    dragging = true;
    velocity = {};
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    const Vec2 d = e.delta / PixelsPerUnit();
    Move(d);
    const float dt = Time::unscaledDeltaTime;
    // Mixes 60% of the newest speed with 40% of the old to even out jerky events: from rest, a
    // steady 1000 units/s gives 600, then 840.
    if (dt > 0)
        velocity =
            Vec2{velocity.x + (d.x / dt - velocity.x) * 0.6f, velocity.y + (d.y / dt - velocity.y) * 0.6f};
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    dragging = false;
}

void ScrollRect::LateUpdate() {
    if (dragging) return;
    const float dt = Time::unscaledDeltaTime;
    if (inertia && dt > 0 && (velocity.x != 0 || velocity.y != 0)) {
        Move(velocity * dt);
        // The power of dt keeps the slowdown independent of frame rate: at 0.135, 1000 units/s
        // falls to about 367 after half a second.
        velocity = velocity * DetMath::Pow(decelerationRate, dt);
        if (velocity.Length() < 1) velocity = {};
    } else {
        velocity = inertia ? velocity : Vec2{};
        // Clamps at rest too, since the content or the view may have changed size.
        Clamp();
    }
}

}  // namespace nuxa
