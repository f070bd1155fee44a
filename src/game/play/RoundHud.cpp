/*
 * Mirrors the round on interface parts that may each be missing. Listen subscribes to the round's
 * PhaseChanged and OnPhase answers it, while the Show methods write single widgets for it and for
 * outside callers. DressForMode stores the mode that OnPhase reads at a crash, so it has to run
 * before play.
 */
#include "game/play/RoundHud.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/play/PlayServices.h"
#include "game/play/RoundState.h"
#include "game/storage/MinePlayer.h"

namespace nuxa {

// The old round is let go first, so one HUD never answers two; null only unsubscribes, as
// OnDestroy does.
void RoundHud::Listen(std::shared_ptr<RoundState> round) {
    if (state) state->PhaseChanged.RemoveAll(this);
    state = std::move(round);
    if (!state) return;
    Ref<RoundHud> self = this;
    state->PhaseChanged.Add(this, [self](RoundPhase phase) {
        if (self) self->OnPhase(phase);
    });
}

void RoundHud::OnDestroy() {
    Listen(nullptr);
}

void RoundHud::OnPhase(RoundPhase phase) {
    if (phase == RoundPhase::Won || phase == RoundPhase::Lost) {
        if (CrashMenuShowsResult) ShowCrashMenu(true);
        return;
    }
    if (phase != RoundPhase::Crashed) return;
    ShowCountdown(0);
    if (mission) return;
    // Read once, at the crash: a video that finishes loading later does not enable the button
    // here.
    if (btnContenue) btnContenue->interactable = PlayServices::RewardedAdLoaded();
    ShowBest(GameManager::Player ? GameManager::Player->BestScore : 0);
}

void RoundHud::DressForMode(bool isMission) {
    mission = isMission;
    if (StartCountContener) StartCountContener->SetActive(false);
    if (ContainerHealth) ContainerHealth->SetActive(false);
    if (!mission) return;
    if (StartCountContener) StartCountContener->SetActive(true);
    if (BestScoreGameObject) BestScoreGameObject->SetActive(false);
    // The pause button takes the best score's place at the top.
    if (PuaseButton && BestScoreGameObject) {
        auto* pause = PuaseButton->GetComponent<RectTransform>();
        auto* best = BestScoreGameObject->GetComponent<RectTransform>();
        // Only the height is copied; the button keeps its horizontal place.
        if (pause && best) pause->anchoredPosition.y = best->anchoredPosition.y;
    }
}

void RoundHud::ShowBest(int best) {
    if (BestScoreText) BestScoreText->text = std::to_string(best);
}

void RoundHud::ShowControl(MetaData::ControlType control) {
    if (IconTouch) IconTouch->sprite = control == MetaData::ControlType::Slide ? SlideSprite : TouchSprite;
}

void RoundHud::ShowCountdown(int n) {
    if (!CountdownText) return;
    // At 0 the last digit stays in the text and is merely hidden.
    if (n > 0) CountdownText->text = std::to_string(n);
    CountdownText->gameObject().SetActive(n > 0);
}

void RoundHud::ShowCrashMenu(bool shown) {
    if (CrashMenu) CrashMenu->SetActive(shown);
}

bool RoundHud::IsCrashMenuShown() const {
    return CrashMenu && CrashMenu->activeSelf();
}

}  // namespace nuxa
