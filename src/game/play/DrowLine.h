#pragma once
// The player's star: reads the player's input once per frame after all updates (LateUpdate,
// step 8), flips the heading between up-left and up-right, spins the sprite and moves the star
// along its heading at the climb rate x the round's Speed on each axis (PlayTuning). Control
// Touch flips on every press; Slide sets the heading to the side of a sideways swipe longer
// than DeadZoneMini pixels. Presses over the UI, or while an overlay panel is up, are ignored.
// One per round, placed by the round controller; tools reach it through Instance.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/PlayTuning.h"
#include "game/play/PlayerType.h"

namespace nuxa {

class IngameManagers;
class RoundState;

class DrowLine : public Component {
public:
    Vec2 StartPostion{0, -1};
    Vec3 Position{};
    Vec3 Direction{PlayTuning::kHeading, PlayTuning::kHeading, 0};
    Vec3 RightDirection{};
    Vec3 LeftDirection{};
    static inline DrowLine* Instance = nullptr;
    PlayerType playertype = PlayerType::planet;
    float rotateSpeed = 180;
    float beforStartSpeed = 40;
    bool EffectCollistion = true;
    bool isRight = true;
    Vec2 SwipeDelta{};
    Vec2 StartTuch{};
    float DeadZoneMini = 5;
    Vec3 StartTouchControls{};
    // The round it plays (set by the round controller that places it): the first accepted
    // input starts it, and the star stands still until then.
    std::shared_ptr<RoundState> State;
    // The round controller that placed it: the control type, the tutorial's step, whether an
    // overlay panel is up.
    Ref<IngameManagers> Round;

    // The first-play tutorial's wall hint and skip button, handed in by the tutorial once the
    // star is placed; empty in a round without them.
    Ref<GameObject> TutorialWallHint;
    Ref<GameObject> TutorialSkipButton;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void changeDirection(float x, float y);
    void SystemTutorial();
    void RemoveFromTutorialSystem();
    void ShowWallTutorial();
    void SetFirstControl();
    void TouchMovement();
    void PlayerMovement();

private:
    bool Started() const;
    Routine WallTutorial();
    void PauseButtonInteractable();
};

}  // namespace nuxa
