#include "game/scenes/ScrollingBackdrop.h"

#include "engine/render/SpriteRenderer.h"

namespace nuxa {

void ScrollingBackdrop::LateUpdate() {
    auto* sprite = GetComponent<SpriteRenderer>();
    if (!sprite || !sprite->sprite) return;
    const Vec2 tile = sprite->sprite->WorldSize() * transform().lossyScale().x;
    if (tile.x <= 0 || tile.y <= 0) return;
    // Only up and down: the picture is seamless vertically, not sideways.
    sprite->tileOffset = {0, -transform().position().y * parallax / tile.y};
}

}  // namespace nuxa
