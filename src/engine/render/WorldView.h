#pragma once
// What one frame of the world is drawn with: the renderer and the camera's mapping from world
// units to the renderer's pixels (origin top left, y down).
#include "engine/core/Math.h"

namespace nuxa {

class Renderer;

struct WorldView {
    Renderer& renderer;
    Vec2 center;          // camera position, world units
    float pixelsPerUnit;  // renderer height / visible height
    float width, height;  // renderer size in pixels

    Vec2 ToPixels(Vec2 world) const {
        return {(world.x - center.x) * pixelsPerUnit + width * 0.5f,
                height * 0.5f - (world.y - center.y) * pixelsPerUnit};
    }
    // Whether a circle around a world point can show (cheap culling).
    bool MayShow(Vec2 world, float radiusUnits) const {
        const Vec2 p = ToPixels(world);
        const float r = radiusUnits * pixelsPerUnit;
        return p.x + r >= 0 && p.x - r <= width && p.y + r >= 0 && p.y - r <= height;
    }
};

}  // namespace nuxa
