/*
 * Checks how an orthographic camera converts between screen pixels and world units, and which
 * camera counts as the main one. The conversion runs over several screen sizes and camera
 * positions, against a formula written out in the test, then back again and through the renderer's
 * WorldView. Screen size is global to the process and is restored at the end, while each scene
 * lives in its own Harness.
 */
#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/WorldView.h"

namespace nuxa {
namespace {

// The members read the current size when the guard is created. The destructor also runs when a
// failed ASSERT leaves the test early, so later tests do not inherit a changed size.
struct ScreenSizeGuard {
    int w = Application::ScreenWidth(), h = Application::ScreenHeight();
    ~ScreenSizeGuard() { Application::SetScreenSize(w, h); }
};

TEST(Camera, ConvertsScreenAndWorldAtTwoScreenSizes) {
    ScreenSizeGuard guard;
    struct Case {
        int width, height;
        Vec3 cameraAt;
        float size;
    };
    const Case cases[] = {
        {540, 960, {0, 0, -10}, 5},
        {1080, 1920, {3.5f, 120.25f, -10}, 5},
        {800, 600, {-2, 7, -10}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Application::SetScreenSize(c.width, c.height);
        Harness harness;
        Camera& camera = GameObject::Create("Main Camera").AddComponent<Camera>();
        camera.transform().localPosition = c.cameraAt;
        camera.orthographicSize = c.size;
        ASSERT_EQ(Camera::main(), &camera);

        // The visible rectangle: its corners and middle land where a phone shows them.
        const float halfHeight = c.size, halfWidth = c.size * c.width / c.height;
        // The size is half the visible height, and the width follows the screen's shape: at
        // 540x960 with size 5 it is 5 * 540 / 960 = 2.8125 units to each side.
        EXPECT_NEAR(camera.HalfWidth(), halfWidth, 1e-5f);
        const Vec3 middle = camera.ScreenToWorldPoint({c.width / 2.0f, c.height / 2.0f, 0});
        EXPECT_NEAR(middle.x, c.cameraAt.x, 1e-4f);
        EXPECT_NEAR(middle.y, c.cameraAt.y, 1e-4f);
        const Vec3 topRight = camera.ScreenToWorldPoint({float(c.width), float(c.height), 10});
        EXPECT_NEAR(topRight.x, c.cameraAt.x + halfWidth, 1e-4f);
        EXPECT_NEAR(topRight.y, c.cameraAt.y + halfHeight, 1e-4f);
        // The z of a screen point is a distance in front of the camera: 10 from a camera at -10
        // lands on 0.
        EXPECT_NEAR(topRight.z, 0, 1e-5f);
        const Vec3 bottomLeft = camera.ScreenToWorldPoint({0, 0, 0});
        EXPECT_NEAR(bottomLeft.x, c.cameraAt.x - halfWidth, 1e-4f);
        EXPECT_NEAR(bottomLeft.y, c.cameraAt.y - halfHeight, 1e-4f);

        // A sweep of screen points against a plain reference, and back again.
        NullRenderer renderer(c.width, c.height);
        // The third argument is pixels per world unit, for example 960 / (2 * 5) = 96.
        const WorldView view{renderer, c.cameraAt.xy(), c.height / (2 * c.size), float(c.width),
                             float(c.height)};
        // Both ends are included, so the 21 by 21 points cover the screen's edges as well as its
        // inside.
        for (int i = 0; i <= 20; ++i) {
            for (int j = 0; j <= 20; ++j) {
                const Vec3 screen{c.width * i / 20.0f, c.height * j / 20.0f, 0};
                const Vec3 world = camera.ScreenToWorldPoint(screen);
                const float unitsPerPixel = 2 * c.size / c.height;
                EXPECT_NEAR(world.x, c.cameraAt.x + (screen.x - c.width / 2.0f) * unitsPerPixel, 1e-3f);
                EXPECT_NEAR(world.y, c.cameraAt.y + (screen.y - c.height / 2.0f) * unitsPerPixel, 1e-3f);
                const Vec3 back = camera.WorldToScreenPoint(world);
                EXPECT_NEAR(back.x, screen.x, 2e-2f);
                EXPECT_NEAR(back.y, screen.y, 2e-2f);
                // The renderer counts rows from the top.
                const Vec2 pixel = view.ToPixels(world.xy());
                EXPECT_NEAR(pixel.x, screen.x, 2e-2f);
                // Screen y grows upwards, so a point at y 0 on a screen 960 high belongs at
                // renderer row 960.
                EXPECT_NEAR(pixel.y, c.height - screen.y, 2e-2f);
            }
        }
    }
}

TEST(Camera, MainIsTheFirstEnabledCameraAndForgetsDestroyedOnes) {
    Harness harness;
    GameObject& first = GameObject::Create("First");
    Camera& a = first.AddComponent<Camera>();
    Camera& b = GameObject::Create("Second").AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &a);
    first.SetActive(false);
    EXPECT_EQ(Camera::main(), &b);
    first.SetActive(true);
    // Enabling a camera again puts it behind those already enabled, so the second one stays main.
    EXPECT_EQ(Camera::main(), &b);
    Destroy(&b.gameObject());
    // The harness is stepped after Destroy, before the main camera is asked for again.
    harness.Step();
    EXPECT_EQ(Camera::main(), &a);
}

}  // namespace
}  // namespace nuxa
