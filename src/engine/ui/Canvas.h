#pragma once
// The root of a UI: its children are laid out on a 1080 x 1920 reference screen scaled to fit
// the real one. The scale is the smaller of width / 1080 and height / 1920, and the canvas grows
// in the other direction, so nothing designed for the reference is cut off: on 540 x 960 the
// scale is 0.5 and the canvas is 1080 x 1920 units; on a taller 1080 x 2400 screen it is 1 and
// 1080 x 2400 units. Canvases draw and take input by sortingOrder (higher on top), then in the
// order they were made. A Canvas adds its RectTransform and installs the EventSystem.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace nuxa {

class RectTransform;

class Canvas : public Component {
public:
    static constexpr Vec2 kReferenceResolution{1080, 1920};

    int sortingOrder = 0;

    // Pixels per canvas unit for a screen size.
    static float ScaleFor(int screenWidth, int screenHeight);
    float Scale() const { return scale; }
    // Size in canvas units as last laid out.
    Vec2 Size() const { return size; }

    // Active canvases, bottom first.
    static std::vector<Canvas*> Sorted();

    // Layout pass: fits the canvas to the screen (Application's screen size).
    void FitToScreen(int screenWidth, int screenHeight);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float scale = 1;
    Vec2 size = kReferenceResolution;
    long long creationIndex = 0;
};

}  // namespace nuxa
