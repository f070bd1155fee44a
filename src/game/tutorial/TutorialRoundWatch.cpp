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
#include "game/play/IngameManagers.h"

namespace nuxa {
namespace {

bool TutorialMode() {
    return GameManager::instance && GameManager::instance->CreateAccount;
}

}  // namespace

void TutorialRoundWatch::Start() {
    guided = TutorialMode();
    IngameManagers* round = IngameManagers::Instance;
    // The star is made by the round's own start, just before this one.
    auto* paused = GetComponent<UnscaleParticaleScript>();
    if (paused && round && round->PlayerObject)
        paused->Partical2 = round->PlayerObject->GetComponent<ParticleSystem>();
    if (guided || !IngameManagers::OnDoneTutorial || IngameManagers::IsStartGame()) return;
    ShowPlayHint();
}

void TutorialRoundWatch::ShowPlayHint() {
    IngameManagers* round = IngameManagers::Instance;
    if (!TapToPlay || !round) return;
    if (round->Control == MetaData::ControlType::Slide) {
        if (Transform* label = TapToPlay->transform().Find("TapToPlayText")) {
            if (auto* text = label->gameObject().GetComponent<Text>()) text->text = "SWIPE TO PLAY";
        }
        // A swipe, not a tap: the hand travels sideways and no spot rings under the finger.
        if (auto* hint = TapToPlay->GetComponent<TapToPlayScript>()) {
            if (hint->StartPos) hint->StartPos->GetComponent<RectTransform>()->anchoredPosition = {-150, -90};
            if (hint->EndPos) hint->EndPos->GetComponent<RectTransform>()->anchoredPosition = {150, -90};
            if (hint->Spote) hint->Spote->gameObject().SetActive(false);
            if (hint->Spote2) hint->Spote2->gameObject().SetActive(false);
        }
    }
    TapToPlay->SetActive(true);
}

void TutorialRoundWatch::Update() {
    if (IngameManagers::IsStartGame()) TapToPlayScript::ReleaseWall();
    if (!guided || TutorialMode()) return;
    guided = false;
    if (StarHand) StarHand->SetActive(false);
    if (IngameManagers* round = IngameManagers::Instance) {
        if (round->PuaseButton) round->PuaseButton->gameObject().SetActive(true);
        if (round->TouchSlideButton) round->TouchSlideButton->gameObject().SetActive(true);
    }
    // Skipped before the first input: the star waits, and says what starts it.
    if (!IngameManagers::IsStartGame() && IngameManagers::OnDoneTutorial) ShowPlayHint();
}

}  // namespace nuxa
