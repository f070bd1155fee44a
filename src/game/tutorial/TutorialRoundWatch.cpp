/*
 * Links the round to its tutorial pieces and reacts when the guided mission ends. Start hands
 * scene objects to the star and remembers in `guided` whether the mission was on; Update polls the
 * shared flag and acts once when it goes from on to off. Both lead to ShowPlayHint when the round
 * still waits for its first input. Start needs the player object to exist already, or the star
 * gets nothing.
 */
#include "game/tutorial/TutorialRoundWatch.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/effects/TapToPlayScript.h"
#include "game/effects/UnscaleParticaleScript.h"
#include "game/play/DrowLine.h"
#include "game/play/IngameManagers.h"
#include "game/play/RoundHud.h"
#include "game/play/RoundStage.h"

namespace nuxa {
namespace {

bool TutorialMode() {
    return GameManager::instance && GameManager::instance->CreateAccount;
}

}  // namespace

bool TutorialRoundWatch::Started() const {
    return Round && Round->State->IsStarted();
}

void TutorialRoundWatch::Start() {
    guided = TutorialMode();
    IngameManagers* round = Round.Get();
    // The star is made by the round's own start, just before this one.
    auto* paused = GetComponent<UnscaleParticaleScript>();
    if (paused && round && round->Stage->PlayerObject)
        paused->Partical2 = round->Stage->PlayerObject->GetComponent<ParticleSystem>();
    if (round && round->Stage->PlayerObject) {
        if (auto* star = round->Stage->PlayerObject->GetComponent<DrowLine>()) {
            star->TutorialWallHint = WallHint;
            star->TutorialSkipButton = SkipButton;
        }
    }
    // A player who has not yet chosen a control sees the choice instead, so the hint is held back
    // until OnDoneTutorial is set.
    if (guided || !IngameManagers::OnDoneTutorial || Started()) return;
    ShowPlayHint();
}

void TutorialRoundWatch::ShowPlayHint() {
    IngameManagers* round = Round.Get();
    if (!TapToPlay || !round) return;
    if (round->Control == MetaData::ControlType::Slide) {
        if (Transform* label = TapToPlay->transform().Find("TapToPlayText")) {
            if (auto* text = label->gameObject().GetComponent<Text>()) text->text = "SWIPE TO PLAY";
        }
        // A swipe, not a tap: the hand travels sideways and no spot rings under the finger.
        if (auto* hint = TapToPlay->GetComponent<TapToPlayScript>()) {
            // The hand's path runs level from x -150 to 150, 300 units at height -90.
            if (hint->StartPos) hint->StartPos->GetComponent<RectTransform>()->anchoredPosition = {-150, -90};
            if (hint->EndPos) hint->EndPos->GetComponent<RectTransform>()->anchoredPosition = {150, -90};
            if (hint->Spote) hint->Spote->gameObject().SetActive(false);
            if (hint->Spote2) hint->Spote2->gameObject().SetActive(false);
        }
    }
    TapToPlay->SetActive(true);
}

void TutorialRoundWatch::Update() {
    // Runs on each frame of a started round, not just the first.
    if (Started()) TapToPlayScript::ReleaseWall();
    // Let through once: `guided` is still true when CreateAccount has just gone false, and the
    // next line closes the way.
    if (!guided || TutorialMode()) return;
    guided = false;
    if (StarHand) StarHand->SetActive(false);
    if (IngameManagers* round = Round.Get()) {
        if (round->Hud->PuaseButton) round->Hud->PuaseButton->gameObject().SetActive(true);
        if (round->Hud->TouchSlideButton) round->Hud->TouchSlideButton->gameObject().SetActive(true);
    }
    // Skipped before the first input: the star waits, and says what starts it.
    if (!Started() && IngameManagers::OnDoneTutorial) ShowPlayHint();
}

}  // namespace nuxa
