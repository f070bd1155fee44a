/*
 * Turns a sprite placed in the world into pixel-space draw calls. Draw takes one of two paths: a
 * simple sprite becomes a single rotated DrawSprite call, while a tiled one goes to DrawTiled,
 * which makes a DrawSpritePart call for each visible tile, cut to the covered area. Both take
 * their extent from WorldSize and reach the screen through the WorldView. Nothing is kept between
 * draws, so a changed field shows at the next Draw.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>
#include <tuple>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/Sprites.h"
#include "engine/render/WorldView.h"

namespace nuxa {

void SpriteRenderer::SetSprite(std::string_view name) {
    sprite = Sprites::Get(name);
}

Vec2 SpriteRenderer::WorldSize() const {
    const Vec3 scale = transform().lossyScale();
    Vec2 base = drawMode == DrawMode::Tiled ? size : (sprite ? sprite->WorldSize() : Vec2{});
    return {std::fabs(base.x * scale.x), std::fabs(base.y * scale.y)};
}

void SpriteRenderer::Draw(const WorldView& view) {
    // DrawTiled relies on this check: it reads the sprite without testing it again.
    if (!sprite || color.a <= 0) return;
    if (drawMode == DrawMode::Tiled) {
        DrawTiled(view);
        return;
    }
    const Vec2 worldSize = WorldSize();
    const Vec3 position = transform().position();
    // Width plus height is never less than the diagonal, so this reach covers the sprite at every
    // angle about a pivot inside it.
    if (!view.MayShow(position.xy(), worldSize.x + worldSize.y)) return;
    const Vec3 scale = transform().lossyScale();
    const float w = worldSize.x * view.pixelsPerUnit, h = worldSize.y * view.pixelsPerUnit;
    const Vec2 at = view.ToPixels(position.xy());
    DrawSpriteParams params;
    // The pivot counts up from the bottom and pixels count down from the top: a pivot of (0.5,
    // 0.25) on 100 x 80 pixels gives a centre of (50, 60).
    params.center = {sprite->pivot.x * w, (1 - sprite->pivot.y) * h};
    params.destination = {at.x - params.center.x, at.y - params.center.y, w, h};
    params.angleDegrees = -transform().eulerAngles().z;  // counter-clockwise in the world
    params.tint = color;
    // A flip and a negative scale cancel out.
    params.flipX = flipX != (scale.x < 0);
    params.flipY = flipY != (scale.y < 0);
    params.blend = blend;
    params.sliced = false;
    view.renderer.DrawSprite(*sprite, params);
}

void SpriteRenderer::DrawTiled(const WorldView& view) {
    const Vec3 scale = transform().lossyScale();
    const float tileW = std::fabs(sprite->WorldSize().x * scale.x),
                tileH = std::fabs(sprite->WorldSize().y * scale.y);
    // The divisions and the loop steps below need a tile size above zero.
    if (tileW <= 0 || tileH <= 0) return;
    const Vec2 area = WorldSize();
    const Vec3 position = transform().position();
    const float left = position.x - sprite->pivot.x * area.x, bottom = position.y - sprite->pivot.y * area.y;
    const float right = left + area.x, top = bottom + area.y;
    // Only the tiles in view are drawn, so a tall scrolling background costs a screenful.
    const float viewHalfW = view.width * 0.5f / view.pixelsPerUnit,
                viewHalfH = view.height * 0.5f / view.pixelsPerUnit;
    const float visibleLeft = std::max(left, view.center.x - viewHalfW),
                visibleRight = std::min(right, view.center.x + viewHalfW);
    const float visibleBottom = std::max(bottom, view.center.y - viewHalfH),
                visibleTop = std::min(top, view.center.y + viewHalfH);
    if (visibleLeft >= visibleRight || visibleBottom >= visibleTop) return;

    // Only the fraction of the offset counts, and floor keeps it positive: with tiles 2 wide, 1.25
    // shifts by 0.5 and -0.25 by 1.5.
    const float shiftX = (tileOffset.x - std::floor(tileOffset.x)) * tileW;
    const float shiftY = (tileOffset.y - std::floor(tileOffset.y)) * tileH;
    // Steps whole tiles from the shifted grid to the one holding the visible edge: left 0, shift
    // 0.5, tile 2 and visible edge 5 give 3.5.
    const float firstX = left - shiftX + std::floor((visibleLeft - (left - shiftX)) / tileW) * tileW;
    const float firstY = bottom - shiftY + std::floor((visibleBottom - (bottom - shiftY)) / tileH) * tileH;

    DrawSpriteParams params;
    params.tint = color;
    params.flipX = flipX;
    params.flipY = flipY;
    params.blend = blend;
    params.sliced = false;
    for (float y = firstY; y < visibleTop; y += tileH) {
        const float y0 = std::max(y, visibleBottom), y1 = std::min(y + tileH, visibleTop);
        if (y1 <= y0) continue;
        for (float x = firstX; x < visibleRight; x += tileW) {
            const float x0 = std::max(x, visibleLeft), x1 = std::min(x + tileW, visibleRight);
            if (x1 <= x0) continue;
            const Vec2 topLeft = view.ToPixels({x0, y1});
            const Vec2 bottomRight = view.ToPixels({x1, y0});
            params.destination = {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
            // The share of the tile left after cutting: a tile from 3.5 to 5.5 cut at 5 shows u
            // 0.75 to 1, or 0 to 0.25 when flipped.
            float u0 = (x0 - x) / tileW, u1 = (x1 - x) / tileW, v0 = (y0 - y) / tileH, v1 = (y1 - y) / tileH;
            // A mirrored tile shows the mirrored part of the picture.
            if (flipX) std::tie(u0, u1) = std::pair{1 - u1, 1 - u0};
            if (flipY) std::tie(v0, v1) = std::pair{1 - v1, 1 - v0};
            view.renderer.DrawSpritePart(*sprite, u0, v0, u1, v1, params);
        }
    }
}

}  // namespace nuxa
