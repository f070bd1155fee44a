/*
 * Computes where each active UI element lies on the screen, parents before children because a
 * child's size and position derive from its parent's. Fill starts one walk per enabled canvas, and
 * Walk recurses with a Frame that accumulates position and scale. Build and LayOut share this code
 * through the kNodes switch, so both store the same laidOutSize and laidOutScreenRect in the
 * RectTransforms. Only Build also collects nodes, which inherit clip, alpha, tint and raycast
 * blocking from the parent node.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace nuxa {
namespace {

struct Frame {
    Vec2 origin, scale;              // screen position of the pivot, pixels per unit (hits)
    Vec2 visualOrigin, visualScale;  // the same as drawn
};

// With origin x 100, pivot 0.5, size 40 and scale 2, the rectangle runs from 60 to 140.
Rect RectAt(Vec2 origin, Vec2 scale, Vec2 pivot, Vec2 size) {
    const float w = size.x * scale.x, h = size.y * scale.y;
    Rect r{origin.x - pivot.x * w, origin.y - pivot.y * h, w, h};
    // A negative scale gives a negative width. Moving the corner and flipping the sign covers the
    // same area, which the clip and size tests can then use.
    if (r.width < 0) r = {r.x + r.width, r.y, -r.width, r.height};
    if (r.height < 0) r = {r.x, r.y + r.height, r.width, -r.height};
    return r;
}

// No value means unlimited, so the first mask's rectangle is taken whole. Rectangles that do not
// meet give a zero size, not an empty optional, which would switch clipping off.
std::optional<Rect> Intersect(const std::optional<Rect>& a, Rect b) {
    if (!a) return b;
    const float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    const float x1 = std::min(a->x + a->width, b.x + b.width),
                y1 = std::min(a->y + a->height, b.y + b.height);
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// kNodes false: the layout alone (positions, sizes, screen rectangles), without the nodes and
// what only they need (visual rectangles, clips, alphas, tints).
template <bool kNodes>
void Walk(RectTransform& parent, const Frame& frame, const UiNode& parentNode, std::vector<UiNode>& out) {
    const RectTransform::LayoutParts& parts = parent.Parts();
    // The groups run before the parent's size is read and before the loop below, so the children
    // are placed from arranged values.
    if (parts.vertical && parts.vertical->enabled()) parts.vertical->Arrange();
    if (parts.grid && parts.grid->enabled()) parts.grid->Arrange();
    const Vec2 parentSize = parent.laidOutSize;
    std::optional<Rect> childClip;
    if constexpr (kNodes) {
        childClip = parentNode.clip;
        // The mask applies to the children, not to its own element, and nested masks can only
        // narrow the clip.
        if (parts.mask) childClip = Intersect(childClip, parentNode.screen);
    }

    for (Transform* childTransform : parent.transform().Children()) {
        GameObject& child = childTransform->gameObject();
        // Skipping a child skips everything beneath it, so activeSelf is enough here: inactive
        // ancestors were never entered.
        if (!child.activeSelf() || !child.IsAlive()) continue;
        auto* rt = child.GetComponent<RectTransform>();
        if (!rt) continue;
        // Comes before localPosition is read below, since it places the Transform from the
        // anchors.
        rt->SyncTransform(parentSize, parent.pivot);
        // Anchors 0 to 1 in a parent 1000 wide with sizeDelta -40 give 960; equal anchors leave
        // sizeDelta alone as the size.
        const Vec2 size{parentSize.x * (rt->anchorMax.x - rt->anchorMin.x) + rt->sizeDelta.x,
                        parentSize.y * (rt->anchorMax.y - rt->anchorMin.y) + rt->sizeDelta.y};
        rt->laidOutSize = size;
        const Vec3 local = childTransform->localPosition;
        const Vec3 ls = childTransform->localScale;
        Frame f;
        // A parent pivot at 500 with scale 2 puts a child with local x 30 at 560.
        f.origin = {frame.origin.x + frame.scale.x * local.x, frame.origin.y + frame.scale.y * local.y};
        f.scale = {frame.scale.x * ls.x, frame.scale.y * ls.y};
        rt->laidOutScreenRect = RectAt(f.origin, f.scale, rt->pivot, size);
        if constexpr (!kNodes) {
            Walk<false>(*rt, f, parentNode, out);
        } else {
            f.visualOrigin = {frame.visualOrigin.x + frame.visualScale.x * local.x,
                              frame.visualOrigin.y + frame.visualScale.y * local.y};
            // The factor is handed down in the frame, so a button's label shrinks together with
            // the button.
            f.visualScale = {frame.visualScale.x * ls.x * rt->visualScale,
                             frame.visualScale.y * ls.y * rt->visualScale};

            UiNode node;
            node.object = &child;
            node.rect = rt;
            node.screen = rt->laidOutScreenRect;
            node.visual = RectAt(f.visualOrigin, f.visualScale, rt->pivot, size);
            // A mirrored element has a negative scale, but its pixel density must stay positive.
            node.pixelsPerUnit = std::fabs(f.visualScale.y);
            node.clip = childClip;
            node.alpha = parentNode.alpha;
            node.blocksRaycasts = parentNode.blocksRaycasts;
            if (CanvasGroup* group = rt->Parts().group) {
                // Groups multiply: 0.5 inside 0.5 gives 0.25. Raycast blocking is combined with
                // AND, so an inner group cannot turn it back on.
                node.alpha *= Mathf::Clamp01(group->alpha);
                node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts;
            }
            const Color t = rt->visualTint;
            node.tint = {parentNode.tint.r * t.r, parentNode.tint.g * t.g, parentNode.tint.b * t.b,
                         parentNode.tint.a * t.a};
            out.push_back(node);
            Walk<true>(*rt, f, node, out);  // the local node: `out` may grow and move
        }
    }
}

template <bool kNodes>
void Fill(int screenWidth, int screenHeight, std::vector<UiNode>& nodes) {
    for (Canvas* canvas : Canvas::Sorted()) {
        GameObject& object = canvas->gameObject();
        // Ancestors of a canvas are not walked from here, so the whole hierarchy has to be asked.
        if (!object.activeInHierarchy() || !canvas->enabled()) continue;
        auto* rt = canvas->GetComponent<RectTransform>();
        if (!rt) continue;
        // Fitting comes first because the scale and the root rectangle are read after it.
        canvas->FitToScreen(screenWidth, screenHeight);
        const float s = canvas->Scale();
        const Vec2 centre{screenWidth * 0.5f, screenHeight * 0.5f};
        // Children are measured from the screen centre: on 1080 by 1920 the walk starts at 540,
        // 960.
        const Frame frame{centre, {s, s}, centre, {s, s}};
        UiNode root;
        if constexpr (kNodes) {
            root.object = &object;
            root.rect = rt;
            root.screen = root.visual = rt->laidOutScreenRect;
            root.pixelsPerUnit = s;
            if (CanvasGroup* group = rt->Parts().group) {
                root.alpha = Mathf::Clamp01(group->alpha);
                root.blocksRaycasts = group->blocksRaycasts;
            }
            nodes.push_back(root);
        }
        Walk<kNodes>(*rt, frame, root, nodes);
    }
}

// Hit tests and drawing build the nodes again and again: each list starts with room for the last.
size_t lastCount = 0;

}  // namespace

std::vector<UiNode> UiTree::Build(int screenWidth, int screenHeight) {
    std::vector<UiNode> nodes;
    nodes.reserve(lastCount);
    Fill<true>(screenWidth, screenHeight, nodes);
    lastCount = nodes.size();
    return nodes;
}

// The results are read from the RectTransforms, as no list is returned.
void UiTree::LayOut(int screenWidth, int screenHeight) {
    std::vector<UiNode> none;  // stays empty
    Fill<false>(screenWidth, screenHeight, none);
}

void UiTree::LayOut() {
    LayOut(Application::ScreenWidth(), Application::ScreenHeight());
}

std::vector<UiNode> UiTree::Build() {
    return Build(Application::ScreenWidth(), Application::ScreenHeight());
}

}  // namespace nuxa
