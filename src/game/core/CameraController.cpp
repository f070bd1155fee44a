/*
 * Looks the player up once in Start; without one, LateUpdate leaves the camera where it is.
 */
#include "game/core/CameraController.h"

namespace nuxa {

void CameraController::Start() {
    player = GameObject::FindWithTag("Player");
}

void CameraController::LateUpdate() {
    if (!player) return;
    const Vec3 at = player->transform().position();
    offset.x = at.x;
    offset.y = at.y;
    transform().SetPosition(offset);
}

}  // namespace nuxa
