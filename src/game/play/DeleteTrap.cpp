/*
 * Destroys bodies that land on it. While the spawner lists live traps, each contact also drops the
 * front entry, whichever body landed; with the list empty, a body goes only once the star is
 * within kFinishWarning of MissionLenght.
 */
#include "game/play/DeleteTrap.h"

#include "engine/physics/Collider2D.h"
#include "game/core/PlayTuning.h"
#include "game/play/GenerateTrap.h"
#include "game/play/IngameManagers.h"
#include "game/play/RoundStage.h"

namespace nuxa {

void DeleteTrap::OnCollisionEnter2D(Collider2D& other) {
    GenerateTrap* spawner = GenerateTrap::instance;
    if (spawner && !spawner->L_activeTraps.empty()) {
        spawner->L_activeTraps.erase(spawner->L_activeTraps.begin());
        Destroy(&other.gameObject());
        return;
    }
    IngameManagers* round = Round.Get();
    const GameObject* star = round ? round->Stage->NuxaBall.Get() : nullptr;
    if (star && round->State->MissionLenght < star->transform().position().y + PlayTuning::kFinishWarning) {
        Destroy(&other.gameObject());
    }
}

}  // namespace nuxa
