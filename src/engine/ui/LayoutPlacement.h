#pragma once
// Child placement shared by the layout groups (canvas units, from the parent's top-left corner).
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace nuxa::layout {

inline std::vector<RectTransform*> ActiveChildren(const Component& group) {
    std::vector<RectTransform*> children;
    for (Transform* child : group.transform().Children()) {
        GameObject& object = child->gameObject();
        if (!object.activeSelf() || !object.IsAlive()) continue;
        if (auto* rt = object.GetComponent<RectTransform>()) children.push_back(rt);
    }
    return children;
}

// Puts a child's rectangle at (left, top) from the parent's top-left corner, in canvas units.
inline void PlaceFromTopLeft(RectTransform& child, float left, float top, Vec2 size) {
    child.anchorMin = child.anchorMax = {0, 1};
    child.sizeDelta = size;
    child.anchoredPosition = {left + child.pivot.x * size.x, -(top + (1 - child.pivot.y) * size.y)};
}

// Sets the group's height, keeping its top edge where it is (content hangs from the top).
inline void FitHeight(RectTransform& rt, float height) {
    if (rt.anchorMin.y != rt.anchorMax.y) return;  // stretched vertically: the parent decides
    rt.sizeDelta.y = height;
}

}  // namespace nuxa::layout
