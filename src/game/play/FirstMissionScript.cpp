/*
 * Carries the first level's track sideways with the view and, at Start, readies its bodies and
 * stop points unless CreateAccount is set.
 */
#include "game/play/FirstMissionScript.h"

#include "engine/physics/CircleCollider2D.h"
#include "game/core/GameManager.h"
#include "game/play/IngameManagers.h"

namespace nuxa {

void FirstMissionScript::Update() {
    const float x = View ? View->transform().position().x : 0;
    // The height stays 0, so the view climbs past the track instead of lifting it along.
    transform().SetPosition({x, 0, 0});
}

void FirstMissionScript::RemoveStopPoint() {
    if (GameManager::instance && GameManager::instance->CreateAccount) return;
    for (const Ref<GameObject>& body : Planet) {
        if (!body) continue;
        if (auto* collider = body->GetComponent<CircleCollider2D>()) collider->SetEnabled(true);
    }
    for (const Ref<GameObject>& point : Triggered) {
        if (point) point->SetActive(false);
    }
}

}  // namespace nuxa
