#include "game/scenes/WallGlowStrips.h"

#include "engine/render/SpriteRenderer.h"
#include "game/play/RoundStage.h"

namespace nuxa {
namespace {

constexpr float kStripHeight = 10.4f;  // world units: a little more than the view shows
constexpr float kOutset = 0.12f;       // the bright line sits just outside the wall's marker

SpriteRenderer& Strip(GameObject& parent, const char* name, const std::string& picture, bool mirrored) {
    GameObject& object = GameObject::Create(name, &parent);
    auto& sprite = object.AddComponent<SpriteRenderer>();
    sprite.SetSprite(picture);
    // One picture stretched over the view's height: tiles would show a seam where they meet.
    const float height = sprite.sprite ? sprite.sprite->WorldSize().y : kStripHeight;
    object.transform().localScale = {1, kStripHeight / height, 1};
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
    // Placed beside the stage on the view origin.
    if (!stage) stage = gameObject().GetComponentInParent<RoundStage>();
    const RoundStage* round = stage.Get();
    if (!round) return;
    if (left) left->transform().localPosition = {round->Left.x - kOutset, 0, 0};
    if (right) right->transform().localPosition = {round->Right.x + kOutset, 0, 0};
}

}  // namespace nuxa
