#include "game/scenes/WallGlowStrips.h"

#include "engine/render/SpriteRenderer.h"
#include "game/play/IngameManagers.h"

namespace nuxa {
namespace {

constexpr float kStripHeight = 12;    // world units, more than the view shows
constexpr float kOutset = 0.12f;       // the bright line sits just outside the wall's marker
constexpr float kDrift = 0.35f;        // tiles per unit of height: the glow runs against the climb

SpriteRenderer& Strip(GameObject& parent, const char* name, const std::string& picture, bool mirrored) {
    GameObject& object = GameObject::Create(name, &parent);
    auto& sprite = object.AddComponent<SpriteRenderer>();
    sprite.SetSprite(picture);
    sprite.drawMode = SpriteRenderer::DrawMode::Tiled;
    sprite.size = {sprite.sprite ? sprite.sprite->WorldSize().x : 0.67f, kStripHeight};
    sprite.blend = BlendMode::Additive;
    sprite.flipX = mirrored;
    sprite.sortingOrder = -50;
    return sprite;
}

}  // namespace

void WallGlowStrips::Build(GameObject& object, int art) {
    const std::string picture = "WallGlow/" + std::to_string(art);
    auto& strips = object.AddComponent<WallGlowStrips>();
    strips.left = &Strip(object, "LeftGlow", picture, false);
    strips.right = &Strip(object, "RightGlow", picture, true);
}

void WallGlowStrips::LateUpdate() {
    IngameManagers* round = IngameManagers::Instance;
    if (!round) return;
    const float climb = round->transform().position().y;
    if (left) {
        left->transform().localPosition = {round->Left.x - kOutset, 0, 0};
        left->tileOffset.y = -climb * kDrift / kStripHeight;
    }
    if (right) {
        right->transform().localPosition = {round->Right.x + kOutset, 0, 0};
        right->tileOffset.y = -climb * kDrift / kStripHeight;
    }
}

}  // namespace nuxa
