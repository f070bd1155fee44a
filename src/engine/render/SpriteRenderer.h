#pragma once
// Draws a sprite at its object's world position, scale and z rotation, about the sprite's pivot.
// The size on screen is the sprite's world size (pixels / pixelsPerUnit) times the world scale;
// a negative scale mirrors like a flip. Tiled mode repeats the sprite over `size` (world units,
// times the scale) without rotation, shifted by tileOffset (in tiles, wraps): a background
// scrolls by changing tileOffset or by moving the object.
#include <memory>
#include <string_view>

#include "engine/render/Renderer.h"
#include "engine/render/WorldRenderer.h"

namespace nuxa {

class SpriteRenderer : public WorldRenderer {
public:
    enum class DrawMode { Simple, Tiled };

    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();  // tint and alpha (colour tweens write it)
    bool flipX = false, flipY = false;
    BlendMode blend = BlendMode::Alpha;
    DrawMode drawMode = DrawMode::Simple;
    Vec2 size{};        // Tiled: the covered area in world units before scaling
    Vec2 tileOffset{};  // Tiled: pattern shift in tiles

    // The art kit's sprite of that name (null, logged once, when there is none).
    void SetSprite(std::string_view name);
    // World size of what is drawn (the area when tiled), scale included, always positive.
    Vec2 WorldSize() const;

    void Draw(const WorldView& view) override;

private:
    void DrawTiled(const WorldView& view);
};

}  // namespace nuxa
