/*
 * Each Update adds rotateSpeed times the frame's time to the z angle, so the turning speed does
 * not depend on frame rate.
 */
#include "game/effects/AnimationFinishLineUI.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"

namespace nuxa {

void AnimationFinishLineUI::Update() {
    if (!GameManager::instance || GameManager::instance->GameMode != MetaData::GameMode::Mission) return;
    transform().Rotate({0, 0, rotateSpeed * Time::deltaTime});
}

}  // namespace nuxa
