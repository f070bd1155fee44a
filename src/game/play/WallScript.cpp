#include "game/play/WallScript.h"

#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "game/play/GenerateTrap.h"
#include "game/play/PlayColumn.h"
#include "game/play/RoundStage.h"

namespace nuxa {

void WallScript::Awake() {
    leftConstraint = static_cast<float>(Application::ScreenWidth());
    RightConstraint = static_cast<float>(Application::ScreenWidth());
    (void)buffer;
}

void WallScript::Start() {
    if (IngameManager) ManagerPosition = IngameManager->transform().position();
    cam = Camera::main();
    if (cam) {
        distanceZ = std::fabs(cam->transform().position().z + ManagerPosition.z);
        // The edges of the play column (the screen's on a phone).
        leftConstraint = cam->ScreenToWorldPoint({PlayColumn::Left(), 0, distanceZ}).x;
        RightConstraint = cam->ScreenToWorldPoint({PlayColumn::Right(), 0, distanceZ}).x;
    }
    if (Stage) Stage->SetWallInScreenSizePhone();
}

void WallScript::OnTriggerEnter2D(Collider2D& other) {
    if (!other.CompareTag("Player") || !IngameManager || !Stage) return;
    ManagerPosition = IngameManager->transform().position();
    const RoundStage& round = *Stage;
    Vec3 moved = ManagerPosition;
    if (name() == "Left") {
        if (leftConstraint >= 0) return;
        moved.x = leftConstraint + ManagerPosition.x + round.Left.x + MoveViewerSpace;
    } else {
        if (RightConstraint <= 0) return;
        // Mirrors the left jump: the extra travel shortens the jump on both sides, so the star
        // lands inside the opposite wall instead of behind it.
        moved.x = RightConstraint + ManagerPosition.x + round.Right.x - MoveViewerSpace;
    }
    IngameManager->transform().SetPosition(moved);
    // At once, not at the end of the frame: a later physics step of this frame must already
    // see the traps where the view took them.
    if (GenerateTrap::instance) GenerateTrap::instance->FollowView();
}

}  // namespace nuxa
