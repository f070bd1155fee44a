/*
 * Drives a trap from its fall to one of two ends: swallowed by the finish line or destroyed in a
 * crash. StopMoveAtFinishLine is the latch between falling and being swallowed.
 */
#include "game/play/TrapItems.h"

#include "engine/physics/Collider2D.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/play/DrowLine.h"
#include "game/play/IngameManagers.h"

namespace nuxa {
namespace {

constexpr float kSwallowDistance = 5;
constexpr float kSwallowSeconds = 0.5f;

}  // namespace

void TrapItems::Awake() {
    body = GetComponent<Collider2D>();
}

void TrapItems::Update() {
    // Once latched, the fall no longer competes with the move tween, and the tweens are started
    // just once.
    if (StopMoveAtFinishLine) return;
    transform().Translate({0, -Speed * Time::deltaTime, 0});
    if (!FinishLine || !FinishLine->activeInHierarchy()) return;
    const Vec3 line = FinishLine->transform().position();
    // Measured in x and y only; a trap 4.9 units away is taken, one at exactly 5 is not yet.
    if (Vec2::Distance(transform().position().xy(), line.xy()) < kSwallowDistance) {
        EnableCollisionPlayer = false;
        DOScale(transform(), 0.0f, kSwallowSeconds);
        DOMove(transform(), line, kSwallowSeconds);
        StopMoveAtFinishLine = true;
    }
}

void TrapItems::OnTriggerEnter2D(Collider2D& other) {
    if (!other.CompareTag("Player") || !EnableCollisionPlayer) return;
    auto* star = other.gameObject().GetComponent<DrowLine>();
    // With EffectCollistion off the trap stays and falls on.
    if (!star || !star->EffectCollistion) return;
    Destroy(&gameObject());
    if (star->Round) star->Round->Crash();
}

}  // namespace nuxa
