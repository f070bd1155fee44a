/*
 * Keeps a shared list of the enabled cameras in the order they were enabled, whose front is the
 * main camera, and converts between world units and screen pixels. The member conversions feed the
 * object's position, orthographicSize and the screen size to the static ToScreen and ToWorld,
 * which undo each other.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/platform/Application.h"

namespace nuxa {
namespace {

std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

Vec2 ScreenSize() {
    // Both sides are at least 1, so the divisions by height stay defined when Application reports
    // no size.
    return {static_cast<float>(std::max(1, Application::ScreenWidth())),
            static_cast<float>(std::max(1, Application::ScreenHeight()))};
}

}  // namespace

Camera* Camera::main() {
    return Enabled().empty() ? nullptr : Enabled().front();
}

Camera::~Camera() {
    // Erased here as well as in OnDisable, so the list never keeps a pointer to a destroyed
    // camera; erasing one that is absent does nothing.
    std::erase(Enabled(), this);
}

void Camera::OnEnable() {
    Enabled().push_back(this);
}

void Camera::OnDisable() {
    std::erase(Enabled(), this);
}

Vec2 Camera::ToScreen(Vec2 world, Vec2 center, float size, int width, int height) {
    // With size 5 on a 1080 x 1920 screen this is 192, so a point one unit right of the centre
    // lands at x = 540 + 192 = 732.
    const float pixelsPerUnit = static_cast<float>(height) / (2 * size);
    return {(world.x - center.x) * pixelsPerUnit + width * 0.5f,
            (world.y - center.y) * pixelsPerUnit + height * 0.5f};
}

Vec2 Camera::ToWorld(Vec2 screen, Vec2 center, float size, int width, int height) {
    const float unitsPerPixel = (2 * size) / static_cast<float>(height);
    return {(screen.x - width * 0.5f) * unitsPerPixel + center.x,
            (screen.y - height * 0.5f) * unitsPerPixel + center.y};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec2 size = ScreenSize();
    const Vec3 eye = transform().position();
    const Vec2 world =
        ToWorld(screen.xy(), eye.xy(), orthographicSize, static_cast<int>(size.x), static_cast<int>(size.y));
    return {world.x, world.y, eye.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec2 size = ScreenSize();
    const Vec3 eye = transform().position();
    const Vec2 screen =
        ToScreen(world.xy(), eye.xy(), orthographicSize, static_cast<int>(size.x), static_cast<int>(size.y));
    return {screen.x, screen.y, world.z - eye.z};
}

float Camera::UnitsPerPixel() const {
    return 2 * orthographicSize / ScreenSize().y;
}

float Camera::HalfWidth() const {
    const Vec2 size = ScreenSize();
    return orthographicSize * size.x / size.y;
}

}  // namespace nuxa
