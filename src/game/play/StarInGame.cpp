/*
 * Moves the star down in game time and, when the player touches it, reports the pickup to the
 * round before destroying itself. Without a round it is still destroyed.
 */
#include "game/play/StarInGame.h"

#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "game/play/IngameManagers.h"

namespace nuxa {

void StarInGame::LateUpdate() {
    transform().Translate({0, -Speed * Time::deltaTime, 0});
}

void StarInGame::OnTriggerEnter2D(Collider2D& other) {
    if (!other.CompareTag("Player")) return;
    IngameManagers* round = IngameManagers::Instance;
    if (round) {
        round->CollectStar();
        // FlashStars is one object shared by all pickups, so it is moved here first and its
        // particles are started again.
        if (GameObject* effect = round->FlashStars.Get()) {
            effect->transform().SetPosition(transform().position());
            effect->SetActive(true);
            if (auto* particles = effect->GetComponent<ParticleSystem>()) particles->Play();
        }
    }
    Destroy(&gameObject());
}

}  // namespace nuxa
