/*
 * Takes the player's choice between Slide and Touch and turns it into a running round. Start binds
 * the two buttons; either handler sets the control on the round, stores it, calls RetunInGame to
 * bring back the play field, and then hides the choice and shows the hint overlay. The round's
 * control has to be set first, because RetunInGame reports it and the overlay picks its gesture
 * from it.
 */
#include "game/tutorial/TutorialAnimationScirpt.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/MetaData.h"
#include "game/core/Setting.h"
#include "game/core/SoundManager.h"
#include "game/play/DrowLine.h"
#include "game/play/IngameManagers.h"
#include "game/play/PlayServices.h"
#include "game/play/RoundHud.h"
#include "game/play/RoundStage.h"
#include "game/storage/ScurityCore.h"
#include "game/tutorial/TutorialInGameScript.h"
#include "game/tutorial/TutorialSliderScript.h"
#include "game/world/ZelmoraCore.h"

namespace nuxa {
namespace {

using Keys = MetaData::ConstVariable::FilesSetting;

void ShowOverlay(IngameManagers& round) {
    if (round.Hud->TutorialUI) round.Hud->TutorialUI->SetActive(true);
}

}  // namespace

void TutorialAnimationScirpt::Start() {
    // The handlers hold a reference that is tested on each click, so a click after this component
    // is gone does nothing.
    Ref<TutorialAnimationScirpt> self = this;
    if (SlideButton) {
        SlideButton->onClick.Add([self] {
            if (self) self->OnSlide();
        });
    }
    if (TouchButton) {
        TouchButton->onClick.Add([self] {
            if (self) self->OnTouch();
        });
    }
}

void TutorialAnimationScirpt::OnSlide() {
    IngameManagers* round = Round.Get();
    if (!round) return;
    SoundManager::PlayClick();
    round->Control = MetaData::ControlType::Slide;
    GameManager::Scurity.Writing(Keys::Control, "1");
    GameManager::Scurity.Writing(Keys::OnDoneTutorial, "1");
    RetunInGame();
    gameObject().SetActive(false);
    if (DrowLine::Instance) DrowLine::Instance->isRight = true;
    ShowOverlay(*round);
    round->TutorialEnum = MetaData::Tutorial::ControlRightOrOnTouch;
    // Refreshes the gesture for the new control; without it an overlay that had already started
    // would keep the old one.
    if (TutorialInGameScript::instance) TutorialInGameScript::instance->SelectControl();
    if (TutorialSliderScript::instance) TutorialSliderScript::instance->IsRight = true;
    round->TouchSlide(round->Control);
}

// Unlike OnSlide this sets no tutorial step and no starting side.
void TutorialAnimationScirpt::OnTouch() {
    IngameManagers* round = Round.Get();
    if (!round) return;
    SoundManager::PlayClick();
    round->Control = MetaData::ControlType::Touch;
    GameManager::Scurity.Writing(Keys::Control, "0");
    GameManager::Scurity.Writing(Keys::OnDoneTutorial, "1");
    RetunInGame();
    gameObject().SetActive(false);
    ShowOverlay(*round);
    if (TutorialInGameScript::instance) TutorialInGameScript::instance->SelectControl();
    round->TouchSlide(round->Control);
}

void TutorialAnimationScirpt::RetunInGame() {
    // TutorialRoundWatch reads this flag and gives no play hint until it is set.
    IngameManagers::OnDoneTutorial = true;
    IngameManagers* round = Round.Get();
    if (round && round->Stage->PlayerObject) round->Stage->PlayerObject->SetActive(true);
    if (round && round->Hud->MainUI) round->Hud->MainUI->SetActive(true);
    if (round && ZelmoraCore::CurrentSetting().MiniAnalytics)
        PlayServices::Report(MetaData::ConstVariable::Analytics::SelectTouchControl,
                             MetaData::Name(round->Control));
}

}  // namespace nuxa
