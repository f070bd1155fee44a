/*
 * Runs the hint overlay: it shows the gesture that fits the round's control and ends the guided
 * mission on request. Awake publishes the instance other tutorial code calls, Start sets the first
 * picture, and SelectControl can redo it after a control change. The skip button and the back key
 * both end in SkipTutorail, which clears the shared CreateAccount flag that TutorialRoundWatch
 * polls.
 */
#include "game/tutorial/TutorialInGameScript.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/MetaData.h"
#include "game/play/DrowLine.h"
#include "game/play/FirstMissionScript.h"
#include "game/play/IngameManagers.h"
#include "game/play/PlayServices.h"
#include "game/storage/ScurityCore.h"

namespace nuxa {
namespace {

void Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

bool TutorialMode() {
    return GameManager::instance && GameManager::instance->CreateAccount;
}

}  // namespace

void TutorialInGameScript::Awake() {
    instance = this;
}

void TutorialInGameScript::Start() {
    Show(Raycaster, false);
    Show(TouchObject, false);
    Show(SlideObject, false);
    // The flag keeps a second Start from adding a second handler, which would skip twice per
    // click.
    if (SkipButton && !boundSkip) {
        if (auto* button = SkipButton->GetComponent<Button>()) {
            Ref<TutorialInGameScript> self = this;
            button->onClick.Add([self] {
                if (self) self->SkipTutorail();
            });
            boundSkip = true;
        }
    }
    Show(SkipButton, true);
    SelectControl();
}

void TutorialInGameScript::Update() {
    if (Input::TakeKeyUp(KeyCode::Escape)) {
        SkipTutorail();
        return;
    }
    // A control choice outside the guided mission shows the overlay too; nothing else would
    // ever close it there, so the first input that starts the round does.
    if (!TutorialMode() && Round && Round->State->IsStarted()) gameObject().SetActive(false);
}

void TutorialInGameScript::OnDestroy() {
    // A newer overlay may already have taken the place; it is left alone.
    if (instance == this) instance = nullptr;
}

// With no round the tap gesture is shown.
void TutorialInGameScript::SelectControl() {
    const bool slide = Round && Round->Control == MetaData::ControlType::Slide;
    Show(SlideObject, slide);
    Show(TouchObject, !slide);
}

// Undoes what PauseTutorialScript set, the step and the stop flag, so a star held at a point can
// move on.
void TutorialInGameScript::SkipTutorail() {
    Log::Info("TUTORIAL: skipped");
    IngameManagers* round = Round.Get();
    if (round) round->TutorialEnum = MetaData::Tutorial::None;
    if (GameManager::instance) GameManager::instance->CreateAccount = false;
    PlayServices::Report(MetaData::ConstVariable::AnalyticsHelper::SkipTutorial);
    if (FirstMissionScript::instance) FirstMissionScript::instance->RemoveStopPoint();
    if (round) round->IsStopMove = false;
    gameObject().SetActive(false);
    Show(SkipButton, false);
    GameManager::Scurity.Writing(MetaData::ConstVariable::FilesSetting::FirstRun, "1");
}

}  // namespace nuxa
