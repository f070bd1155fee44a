/*
 * Measures the stack first, then places the children from a running top edge, so the free height
 * is known before the first child is placed.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutPlacement.h"

namespace nuxa {

using namespace layout;

void VerticalLayoutGroup::Arrange() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    const auto children = ActiveChildren(*this);
    const Vec2 size = self->Size();
    const float innerW = std::max(0.0f, size.x - padding.left - padding.right);
    const float innerH = std::max(0.0f, size.y - padding.top - padding.bottom);
    // Three children 10 apart have gaps of 20. The empty test matters because size() - 1 is
    // unsigned and would wrap.
    const float gaps = spacing * static_cast<float>(children.empty() ? 0 : children.size() - 1);
    const float shared = children.empty() ? 0 : std::max(0.0f, (innerH - gaps) / children.size());

    float total = gaps;
    for (RectTransform* c : children) total += controlChildHeight ? shared : c->Size().y;
    if (fitHeightToContent) FitHeight(*self, total + padding.top + padding.bottom);

    // innerH was taken before FitHeight, so it no longer applies to a fitted group, which has no
    // height to spare.
    const float freeH = fitHeightToContent ? 0 : std::max(0.0f, innerH - total);
    // AnchorY 1 starts the stack at the top padding; 0 puts all the free height above it.
    float top = padding.top + freeH * (1 - AnchorY(childAlignment));
    for (RectTransform* c : children) {
        const Vec2 own = c->Size();
        const float w = controlChildWidth ? innerW : own.x;
        const float h = controlChildHeight ? shared : own.y;
        const float left = padding.left + (innerW - w) * AnchorX(childAlignment);
        PlaceFromTopLeft(*c, left, top, {w, h});
        top += h + spacing;
    }
}

}  // namespace nuxa
