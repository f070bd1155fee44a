#pragma once
// The orthographic world camera. It shows 2 x orthographicSize world units of height (10 by
// default) centred on its object's position, and as much width as the screen's aspect gives
// (9:16 shows about 5.6). Rotation is not applied. Screen points are pixels with the origin at
// the bottom left (y up), as Input reports them; the screen size is Application's.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace nuxa {

class Camera : public Component {
public:
    float orthographicSize = 5;  // half the visible height, world units
    Color backgroundColor = Color::Hex(0x0B0E24);

    // The first enabled camera on an active object (the one the world is drawn with), or null.
    static Camera* main();

    Vec3 ScreenToWorldPoint(Vec3 screen) const;  // z: the camera's z plus screen.z
    Vec3 WorldToScreenPoint(Vec3 world) const;   // z: world.z minus the camera's z
    // World units per screen pixel.
    float UnitsPerPixel() const;
    // Visible half-width in world units.
    float HalfWidth() const;

    // Conversion against an explicit screen size (the renderer's, while drawing).
    static Vec2 ToScreen(Vec2 world, Vec2 cameraCenter, float orthographicSize, int screenWidth,
                         int screenHeight);
    static Vec2 ToWorld(Vec2 screen, Vec2 cameraCenter, float orthographicSize, int screenWidth,
                        int screenHeight);

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace nuxa
