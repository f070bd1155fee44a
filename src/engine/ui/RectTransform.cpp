/*
 * Converts between anchors and the positions and sizes the layout pass needs. Size works up
 * through the parents to the topmost RectTransform, whose size comes from the last layout.
 * SyncTransform reconciles two possible writers, anchoredPosition and the Transform, by comparing
 * both with what it stored on its previous call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace nuxa {
namespace {

// Where the anchors place the pivot when anchoredPosition is zero, relative to the parent's pivot.
Vec2 AnchorReference(const RectTransform& rt, Vec2 parentSize, Vec2 parentPivot) {
    // The pivot's fraction is taken between the two anchors. With both anchors at (0, 1) in a
    // 1080x1920 parent whose pivot is its centre, the result is (-540, 960).
    const Vec2 anchor{rt.anchorMin.x + (rt.anchorMax.x - rt.anchorMin.x) * rt.pivot.x,
                      rt.anchorMin.y + (rt.anchorMax.y - rt.anchorMin.y) * rt.pivot.y};
    return {(anchor.x - parentPivot.x) * parentSize.x, (anchor.y - parentPivot.y) * parentSize.y};
}

bool Near(Vec2 a, Vec2 b) {
    // Differences below a thousandth of a unit do not count as a move, so float rounding is not
    // mistaken for a write.
    return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f;
}

}  // namespace

void RectTransform::Stretch() {
    StretchWithMargins(0, 0, 0, 0);
}

void RectTransform::StretchWithMargins(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {-(left + right), -(bottom + top)};
    // The pivot shifts by its share of each margin: left 10 and right 30 with a centred pivot give
    // -10, and in a parent 100 wide the element spans 10 to 70, centred at 40.
    anchoredPosition = {left * (1 - pivot.x) - right * pivot.x, bottom * (1 - pivot.y) - top * pivot.y};
}

void RectTransform::Pin(Vec2 anchorAndPivot, Vec2 size, Vec2 offset) {
    anchorMin = anchorMax = pivot = anchorAndPivot;
    sizeDelta = size;
    anchoredPosition = offset;
}

RectTransform* RectTransform::ParentRect() const {
    Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Vec2 RectTransform::Size() const {
    if (RectTransform* parent = ParentRect()) {
        // Uses the current anchors and sizeDelta at each level, so a height that a layout group
        // has just set already counts.
        const Vec2 p = parent->Size();
        return {p.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                p.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    }
    return laidOutSize;
}

Rect RectTransform::ScreenRect() const {
    return laidOutScreenRect;
}

const RectTransform::LayoutParts& RectTransform::Parts() {
    const GameObject& object = gameObject();
    // The cached pointers do not own the components, so they hold only while the object's
    // component generation is unchanged.
    if (partsGeneration == object.ComponentGeneration()) return parts;
    parts.group = object.GetComponent<CanvasGroup>();
    parts.mask = object.GetComponent<RectMask2D>();
    parts.vertical = object.GetComponent<VerticalLayoutGroup>();
    parts.grid = object.GetComponent<GridLayoutGroup>();
    partsGeneration = object.ComponentGeneration();
    return parts;
}

void RectTransform::SyncTransform(Vec2 parentSize, Vec2 parentPivot) {
    const Vec2 reference = AnchorReference(*this, parentSize, parentPivot);
    Vec3& local = transform().localPosition;
    const Vec2 current{local.x, local.y};
    // Someone moved the Transform (a tween, game code) and nobody set anchoredPosition since:
    // the Transform wins and the anchors follow.
    if (synced && !Near(current, lastLocal) && Near(anchoredPosition, lastAnchored)) {
        // With a reference x of -540, a tween that moves the Transform to -400 yields an anchored
        // x of 140. If both were changed, anchoredPosition wins; on the first call there is
        // nothing to compare with, so the anchors decide.
        anchoredPosition = current - reference;
    }
    const Vec2 placed = reference + anchoredPosition;
    local.x = placed.x;
    local.y = placed.y;
    // These are the baselines for the next call. When only the parent's size changes, both still
    // match, so anchoredPosition stays and the element moves with its anchor.
    lastLocal = placed;
    lastAnchored = anchoredPosition;
    synced = true;
}

}  // namespace nuxa
