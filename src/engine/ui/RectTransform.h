#pragma once
// The rectangle of a UI element, laid out in its parent's rectangle (canvas units: the canvas is
// 1080 units wide or 1920 tall, see Canvas). Anchors are fractions of the parent's rectangle
// (0,0 bottom left; 1,1 top right); equal anchors pin a point, different ones stretch. The pivot
// (fraction of the own rectangle) is the point that anchoredPosition places and that scale and
// rotation turn about. size = parent size * (anchorMax - anchorMin) + sizeDelta.
//
// The object's Transform follows: the layout pass writes its localPosition (so world positions
// of UI objects are screen pixels, bottom-left origin), and a position written to the Transform
// by game code or a tween is taken back into anchoredPosition at the next pass. localScale
// scales the element and its children about the pivot.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace nuxa {

class CanvasGroup;
class GridLayoutGroup;
class RectMask2D;
class VerticalLayoutGroup;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition{};

    // The rect of a UI element's object (every element has one; UiFactory adds it).
    static RectTransform& Of(Component& element) { return *element.GetComponent<RectTransform>(); }

    // Places the element by its top-left corner, measured from the parent's top-left in canvas
    // units, with the given size (how the screens are laid out).
    void PlaceTopLeft(float x, float y, float width, float height) {
        anchorMin = anchorMax = {0, 1};
        pivot = {0, 1};
        sizeDelta = {width, height};
        anchoredPosition = {x, -y};
    }

    // Drawing-only feedback set by widgets (a pressed button shrinks and darkens); these pass on
    // to the children and never change hit testing or layout.
    float visualScale = 1;
    Color visualTint = Color::white();

    // Fills the parent (anchors 0..1, no offsets).
    void Stretch();
    // Stretches with margins from the parent's edges, in canvas units.
    void StretchWithMargins(float left, float bottom, float right, float top);
    // Pins to one point of the parent (both anchors there, pivot there too) with a size.
    void Pin(Vec2 anchorAndPivot, Vec2 size, Vec2 offset = {});

    // Size in canvas units, from the parent's rectangle as last laid out.
    Vec2 Size() const;
    // The rectangle on screen (pixels, bottom-left origin) as last laid out.
    Rect ScreenRect() const;
    // The parent's RectTransform, or null at a canvas root.
    RectTransform* ParentRect() const;

    // Layout-pass bookkeeping (EventSystem::UpdateLayout): places the Transform from the
    // anchors, taking back a position that someone else wrote since the last pass.
    void SyncTransform(Vec2 parentSize, Vec2 parentPivot);
    // Written by the layout pass.
    Vec2 laidOutSize{};
    Rect laidOutScreenRect{};

    // The object's other parts that the layout pass asks for (null: none). Remembered until a
    // component is added or destroyed: looked up anew for every element at every tick, they
    // cost more than the layout itself.
    struct LayoutParts {
        CanvasGroup* group = nullptr;
        RectMask2D* mask = nullptr;
        VerticalLayoutGroup* vertical = nullptr;
        GridLayoutGroup* grid = nullptr;
    };
    const LayoutParts& Parts();

private:
    uint64_t partsGeneration = 0;
    LayoutParts parts;
    bool synced = false;
    Vec2 lastLocal{};
    Vec2 lastAnchored{};
};

}  // namespace nuxa
