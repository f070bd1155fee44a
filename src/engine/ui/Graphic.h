#pragma once
// Base of what a UI element draws (Image, Text). A graphic with raycastTarget is something the
// pointer hits: it blocks what lies below even when nothing handles the press (a panel stops
// clicks reaching the menu behind it). Drawing is kept apart from input: EventSystem never calls
// Draw, and the UiPainter never looks at input.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace nuxa {

class Renderer;

// Everything a graphic needs to draw itself this frame.
struct UiDrawContext {
    Renderer& renderer;
    Rect rect;            // the element on screen, pixels, TOP-left origin, visual scale applied
    float pixelsPerUnit;  // screen pixels per canvas unit (canvas scale x element scales)
    Color multiply;       // canvas groups' alpha and widgets' tint, to multiply into the colour
    float angleDegrees;   // clockwise on screen
    bool draws;           // false on a renderer that makes no pixels: skip costly preparation
};

class Graphic : public Component {
public:
    bool raycastTarget = true;

    virtual void Draw(const UiDrawContext& context) = 0;
};

}  // namespace nuxa
