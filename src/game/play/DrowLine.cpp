/*
 * Steers and moves the star. Each LateUpdate first picks an input reader from the tutorial step
 * and the control type; the reader turns the star through changeDirection and may start the shared
 * RoundState. Spin and movement follow in the same call, so an accepted press already affects that
 * frame's step. Turning also drives the tutorial: changeDirection releases a held star and, at the
 * last step, ends the tutorial for good.
 */
#include "game/play/DrowLine.h"

#include <chrono>

#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/PlayTuning.h"
#include "game/core/Setting.h"
#include "game/play/IngameManagers.h"
#include "game/play/PlayServices.h"
#include "game/play/RotateStar.h"
#include "game/play/RoundHud.h"
#include "game/play/RoundState.h"
#include "game/storage/ScurityCore.h"
#include "game/world/ZelmoraCore.h"

namespace nuxa {
namespace {

using Tutorial = MetaData::Tutorial;
using PlayTuning::kHeading;

bool CreateAccount() {
    return GameManager::instance && GameManager::instance->CreateAccount;
}
bool FirstControl() {
    return GameManager::instance && GameManager::instance->FirstControl;
}
bool MiniAnalytics() {
    return ZelmoraCore::CurrentSetting().MiniAnalytics;
}

void ReportControl(const char* control) {
    // Sends two events: for "Slide", Control with the value Slide, and ControlSlide on its own.
    PlayServices::ReportControl("Control", control);
    PlayServices::Report(std::string("Control") + control);
}

}  // namespace

void DrowLine::Awake() {
    Instance = this;
    Position = {StartPostion.x, StartPostion.y, 0};
    transform().SetPosition(Position);
}

void DrowLine::Start() {
    if (MiniAnalytics()) SetFirstControl();
}

void DrowLine::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void DrowLine::LateUpdate() {
    IngameManagers* round = Round.Get();
    if (!round) return;
    if (IngameManagers::OnDoneTutorial) {
        // With the tutorial over or complete the chosen control type applies. The two control
        // steps read swipes whatever that type is, and other steps ignore input.
        const Tutorial step = round->TutorialEnum;
        if (step == Tutorial::None || step == Tutorial::Complete) {
            if (round->Control == MetaData::ControlType::Slide) {
                PlayerMovement();
            } else {
                TouchMovement();
            }
        } else if (step == Tutorial::ControlLeftOrOnTouch || step == Tutorial::ControlRightOrOnTouch) {
            PlayerMovement();
        }
    }
    if (playertype == PlayerType::planet) {
        transform().Rotate({0, 0, (Started() ? rotateSpeed : beforStartSpeed) * Time::deltaTime});
    }
    // Until OnDoneTutorial is set the star moves even though the round has not started; afterwards
    // it waits for the start. IsStopMove holds it in either case.
    if ((IngameManagers::OnDoneTutorial && !Started()) || round->IsStopMove) return;
    // Position is the master copy and overwrites the transform, so moving the transform alone
    // would be undone by the next step.
    Position += Direction * (PlayTuning::kStarStep * round->State->Speed * Time::deltaTime);
    transform().SetPosition(Position);
}

bool DrowLine::Started() const {
    return State && State->IsStarted();
}

void DrowLine::changeDirection(float x, float y) {
    if (CreateAccount()) SystemTutorial();
    Direction.x = x;
    Direction.y = y;
    // The angles follow isRight, not x, so isRight must match the new heading when this is called.
    const Vec3 angles = isRight ? RightDirection : LeftDirection;
    transform().localEulerAngles = angles;
    if (RotateStar::Instance) RotateStar::Instance->rotate = angles;
}

void DrowLine::SystemTutorial() {
    if (!CreateAccount()) return;
    IngameManagers* round = Round.Get();
    if (!round) return;
    if (round->Hud->TutorialUI) round->Hud->TutorialUI->SetActive(false);
    round->IsStopMove = false;
    RemoveFromTutorialSystem();
}

void DrowLine::RemoveFromTutorialSystem() {
    IngameManagers* round = Round.Get();
    // Passes only at Complete, then sets the step to None and clears CreateAccount, so the ending
    // runs once and later turns skip the tutorial code.
    if (!round || round->TutorialEnum != Tutorial::Complete) return;
    round->TutorialEnum = Tutorial::None;
    if (GameManager::instance) GameManager::instance->CreateAccount = false;
    if (TutorialSkipButton) TutorialSkipButton->SetActive(false);
    PlayServices::Report(MetaData::ConstVariable::AnalyticsHelper::FinishTutorial);
    round->IsStopMove = false;
    GameManager::Scurity.Writing(MetaData::ConstVariable::FilesSetting::FirstRun, "1");
}

void DrowLine::ShowWallTutorial() {
    StartCoroutine(WallTutorial());
}

Routine DrowLine::WallTutorial() {
    if (!TutorialWallHint) co_return;
    TutorialWallHint->SetActive(true);
    co_await WaitForSeconds{3};
    // Tested again because the hint may have been destroyed during the three seconds.
    if (TutorialWallHint) TutorialWallHint->SetActive(false);
}

void DrowLine::SetFirstControl() {
    GameManager* manager = GameManager::instance;
    if (!manager || manager->FirstControl) return;
    const Setting& setting = ZelmoraCore::CurrentSetting();
    const auto age = setting.ServerDateTime - setting.AccountCreated;
    const double days = std::chrono::duration<double, std::ratio<86400>>(age).count();
    Log::Info("Days : " + std::to_string(days));
    const std::string level = manager->Level.LevelId;
    const bool endless = manager->GameMode == MetaData::GameMode::Endless;
    const bool early = endless ? manager->CountEndless < 3
                               : (level == PlayTuning::kFirstLevel || level == PlayTuning::kSecondLevel);
    // True ends the control reports, and the check above keeps it from being worked out again. An
    // account 36 hours old gives 1.5 days; with CountEndless at 2 in Endless that leaves it false,
    // while from 2 days on it is true.
    manager->FirstControl = !(days < 2.0 && early);
}

void DrowLine::PauseButtonInteractable() {
    IngameManagers* round = Round.Get();
    if (round && round->Hud->PuaseButton) round->Hud->PuaseButton->interactable = true;
}

void DrowLine::TouchMovement() {
    IngameManagers* round = Round.Get();
    if (Input::touchCount() < 1 || Input::IsPointerOverUI()) return;
    const Touch touch = Input::GetTouch(0);
    if (touch.phase == TouchPhase::Began && !round->UIEnabled) {
        if (State) State->Start();
        PauseButtonInteractable();
        StartTouchControls = touch.position;
        // Here isRight names the side this press will take. It is flipped only after
        // changeDirection has read it, so the angles match the heading.
        if (isRight) {
            changeDirection(kHeading, kHeading);
            isRight = false;
        } else {
            changeDirection(-kHeading, kHeading);
            isRight = true;
        }
        // Read after changeDirection, which clears CreateAccount at the Complete step. If it is
        // still set, NoTouch makes LateUpdate ignore input until the step changes.
        if (CreateAccount()) round->TutorialEnum = Tutorial::NoTouch;
    }
    if (touch.phase == TouchPhase::Ended && !round->UIEnabled && !FirstControl()) {
        const Vec3 moved = Vec3(touch.position) - StartTouchControls;
        // Only a release at the very point of the press counts as a tap: a shift of one pixel
        // already gives 1, far above the limit.
        if (moved.x * moved.x + moved.y * moved.y < 1e-10f && MiniAnalytics()) ReportControl("Touch");
    }
}

void DrowLine::PlayerMovement() {
    IngameManagers* round = Round.Get();
    if (!Input::IsPointerOverUI()) {
        PauseButtonInteractable();
        // Clearing this each frame loses no distance, as it is measured from StartTuch: with a
        // dead zone of 5, a drag of 3 pixels a frame reads 3, then 6, and the second is accepted.
        SwipeDelta = {};
    }
    if (Input::touchCount() < 1 || Input::IsPointerOverUI()) return;
    PauseButtonInteractable();
    const Touch touch = Input::GetTouch(0);
    if (touch.phase == TouchPhase::Began) StartTuch = touch.position;
    if (!(StartTuch == Vec2{}) && touch.phase == TouchPhase::Moved) SwipeDelta = touch.position - StartTuch;
    if (SwipeDelta.Length() <= DeadZoneMini) return;
    // A vertical or exactly diagonal swipe fails this test and is used up without a turn.
    if (std::fabs(SwipeDelta.x) > std::fabs(SwipeDelta.y)) {
        const bool tutorial = CreateAccount();
        if (SwipeDelta.x < 0) {
            if (!tutorial || round->TutorialEnum == Tutorial::ControlLeftOrOnTouch) {
                isRight = false;
                changeDirection(-kHeading, kHeading);
                // During the tutorial a left swipe only turns the star; the right swipe below also
                // starts the round.
                if (!CreateAccount())
                    if (State) State->Start();
            }
        } else if (!tutorial || round->TutorialEnum == Tutorial::ControlRightOrOnTouch ||
                   round->TutorialEnum == Tutorial::Complete) {
            isRight = true;
            changeDirection(kHeading, kHeading);
            if (State) State->Start();
        }
        if (!FirstControl() && IngameManagers::OnDoneTutorial) ReportControl("Slide");
    }
    SwipeDelta = {};
    // Zero marks that no swipe is being tracked, so the rest of this drag is ignored until a new
    // press sets a start point.
    StartTuch = {};
}

}  // namespace nuxa
