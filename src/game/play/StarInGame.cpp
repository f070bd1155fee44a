/*
 * Moves a friendly star down and hands it to the round on contact with the player. The round is
 * reached through the DrowLine on the object that touched it; without one, the star still
 * disappears but nothing is counted.
 */
#include "game/play/StarInGame.h"

#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "game/play/DrowLine.h"
#include "game/play/IngameManagers.h"
#include "game/play/RoundStage.h"

namespace nuxa {

void StarInGame::LateUpdate() {
    transform().Translate({0, -Speed * Time::deltaTime, 0});
}

void StarInGame::OnTriggerEnter2D(Collider2D& other) {
    if (!other.CompareTag("Player")) return;
    // The star that caught it knows its round.
    auto* star = other.gameObject().GetComponent<DrowLine>();
    IngameManagers* round = star ? star->Round.Get() : nullptr;
    if (round) {
        round->CollectStar();
        if (GameObject* effect = round->Stage->FlashStars.Get()) {
            // Placed before being activated, so the sparkle starts where this star was caught.
            effect->transform().SetPosition(transform().position());
            effect->SetActive(true);
            if (auto* particles = effect->GetComponent<ParticleSystem>()) particles->Play();
        }
    }
    Destroy(&gameObject());
}

}  // namespace nuxa
