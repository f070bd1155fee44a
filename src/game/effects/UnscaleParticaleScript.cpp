/*
 * Steps the assigned effects by real frame time while the game's time scale is near zero, walking
 * down each effect's children.
 */
#include "game/effects/UnscaleParticaleScript.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"

namespace nuxa {
namespace {

void Advance(Transform& at, float seconds) {
    if (auto* particles = at.gameObject().GetComponent<ParticleSystem>()) {
        // A stopped effect is not started by the pause.
        if (particles->isPlaying() && !particles->useUnscaledTime) particles->Simulate(seconds);
    }
    // Children are visited even when this object has no particle system or a stopped one, so
    // nested effects still move.
    for (Transform* child : at.Children()) Advance(*child, seconds);
}

}  // namespace

void UnscaleParticaleScript::Update() {
    if (Time::timeScale >= 0.01f) return;
    for (const Ref<ParticleSystem>* effect : {&Partical1, &Partical2, &Partical3, &Partical4}) {
        if (*effect) Advance((*effect)->transform(), Time::unscaledDeltaTime);
    }
}

}  // namespace nuxa
