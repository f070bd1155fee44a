#pragma once
// The layout pass and the flat view of every UI element it produces. Build fits the canvases to
// the screen and walks each canvas top-down (canvases by sortingOrder, children in sibling
// order): layout groups arrange their children, each RectTransform places its Transform, and
// every active element becomes a node in draw order (later nodes are on top). The EventSystem
// hit-tests the nodes back to front; the UiPainter draws them front to back. The node pointers
// stay valid until the end of the frame.
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace nuxa {

class GameObject;
class RectTransform;

struct UiNode {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;
    Rect screen{};                // pixels, bottom-left origin: where the pointer hits it
    Rect visual{};                // as drawn (with the widgets' press scale)
    float pixelsPerUnit = 1;      // drawn pixels per canvas unit
    std::optional<Rect> clip;     // from RectMask2D above, pixels, bottom-left origin
    float alpha = 1;              // CanvasGroups multiplied
    Color tint = Color::white();  // widgets' visual tints multiplied
    bool blocksRaycasts = true;   // no CanvasGroup above lets the pointer through
};

class UiTree {
public:
    static std::vector<UiNode> Build(int screenWidth, int screenHeight);
    // Build with Application's screen size.
    static std::vector<UiNode> Build();
    // Build for the layout alone, when the nodes are not wanted.
    static void LayOut(int screenWidth, int screenHeight);
    static void LayOut();
};

}  // namespace nuxa
