/*
 * Reacts to round phase changes and dresses the scene the round is played in. Listen subscribes to
 * one RoundState at a time, and its Crashed event swaps the player's star for the flash.
 * DressForWorld and DressForEndless load the prefabs and pictures, guarding each list lookup by
 * its size so that a short list leaves that part as it was. The blink runs as a tween sequence
 * held in Seq, which OnDisable stops.
 */
#include "game/play/RoundStage.h"

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Comfort.h"
#include "game/play/RoundState.h"

namespace nuxa {
namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// Unsubscribes from the old round before taking the new one, so a crash in an earlier round can't
// reach this stage. Passing null just detaches, which is how OnDestroy uses it.
void RoundStage::Listen(std::shared_ptr<RoundState> round) {
    if (state) state->PhaseChanged.RemoveAll(this);
    state = std::move(round);
    if (!state) return;
    Ref<RoundStage> self = this;
    state->PhaseChanged.Add(this, [self](RoundPhase phase) {
        if (self) self->OnPhase(phase);
    });
}

void RoundStage::OnPhase(RoundPhase phase) {
    if (phase != RoundPhase::Crashed) return;
    // The flash is moved while still hidden, so it appears at the crash point and not where it
    // last stood.
    if (Flash && NuxaBall) Flash->transform().SetPosition(NuxaBall->transform().position());
    ShowStar(false);
    SetShown(Flash, true);
}

void RoundStage::OnDisable() {
    if (Seq) {
        Seq->Pause();
        Seq->Kill();
        Seq.reset();
    }
}

void RoundStage::OnDestroy() {
    OnDisable();
    Listen(nullptr);
}

// Worlds count from 1 but wall effects from 0, while pictures use the world number itself: world 3
// takes wall effect 2 and BG_Sprite[3]. Worlds 7 to 9 have no floor.
void RoundStage::DressForWorld(int world) {
    AddWallEffect(static_cast<size_t>(world - 1));
    PlacePlayer(Prefabs::Load("Prefabs/Trap/World_" + std::to_string(world) + "/PlayerNuxa"));
    const auto w = static_cast<size_t>(world);
    if (BG_image && w < BG_Sprite.size()) BG_image->sprite = BG_Sprite[w];
    const bool floor = world <= 6 || world == 10;
    if (BG_Floor) {
        BG_Floor->gameObject().SetActive(floor);
        if (floor && w < BG_Floor_Sprite.size()) BG_Floor->sprite = BG_Floor_Sprite[w];
    }
}

void RoundStage::DressForEndless() {
    AddWallEffect(10);
    PlacePlayer(Prefabs::Load("Prefabs/Trap/World_2/PlayerNuxa"));
    if (BG_image && !BG_Sprite.empty()) BG_image->sprite = BG_Sprite[0];
    if (BG_Floor) BG_Floor->gameObject().SetActive(false);
}

// An index past the list or an empty slot adds nothing. The effect becomes a sibling of the
// reference object; if that is unset or has no parent, the effect goes to the world origin without
// a parent.
void RoundStage::AddWallEffect(size_t index) {
    if (index >= ParticlWalls.size() || !ParticlWalls[index]) return;
    GameObject* parent = RefranceParticalWalls && RefranceParticalWalls->transform().parent()
                             ? &RefranceParticalWalls->transform().parent()->gameObject()
                             : nullptr;
    GameObject& effect =
        Instantiate(ParticlWalls[index], parent ? parent->transform().position() : Vec3{}, {}, parent);
    effect.transform().localScale = {1, 1, 1};
}

void RoundStage::PlacePlayer(Prefab prefab) {
    if (!prefab) return;
    GameObject& star = Instantiate(prefab);
    star.transform().localScale = {0.5f, 0.5f, 0};
    PlayerObject = &star;
}

void RoundStage::SetWallInScreenSizePhone() {
    Camera* camera = Camera::main();
    if (!camera) return;
    // Keeps just the marker's world x; y and z become 0. The side is stored even without a wall
    // object, because WallScript reads Right and Left for its jumps.
    auto place = [camera](const Ref<RectTransform>& marker, Vec3& side, const Ref<GameObject>& wall) {
        if (!marker) return;
        const Vec2 screen = marker->ScreenRect().center();
        side = {camera->ScreenToWorldPoint({screen.x, screen.y, 0}).x, 0, 0};
        if (wall) wall->transform().SetPosition(side);
    };
    place(PosRightWall, Right, RightWall);
    place(PosLeftWall, Left, LeftWall);
}

void RoundStage::ShowStar(bool show) {
    SetShown(NuxaBall, show);
}

void RoundStage::HideFlashes() {
    SetShown(Flash, false);
    SetShown(FlashStars, false);
}

void RoundStage::BlinkStar(float seconds) {
    if (!SpritePlayer) return;
    // Ends a blink still running, so two sequences don't write the sprite's colour at once.
    if (Seq) Seq->Kill();
    Ref<SpriteRenderer> sprite = SpritePlayer;
    auto paint = [sprite](Color color) {
        return [sprite, color] {
            if (sprite) sprite->color = color;
        };
    };
    const float half = seconds / 10;
    // With reduced motion the star dims instead of going black: the same beat, no flashing.
    const Color off = Comfort::ReducedMotion() ? Color{0.6f, 0.6f, 0.68f, 1} : Color::black();
    Seq = Sequence::Create()
              ->AppendCallback(paint(off))
              ->AppendInterval(half)
              ->AppendCallback(paint(Color::white()))
              ->AppendInterval(half)
              ->SetLoops(10)
              ->SetLink(SpritePlayer->gameObject())
              ->OnComplete(paint(Color::white()));
}

}  // namespace nuxa
