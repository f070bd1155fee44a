/*
 * Turns phase changes of one RoundState into panels being switched on. Listen makes the
 * subscription, OnPhase prepares the parts of the result view and activates the view itself last,
 * and OnDestroy calls Listen with null to unsubscribe. A win or lose part is only switched on
 * here, not off.
 */
#include "game/play/screens/RoundScreens.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/play/MissionResultView.h"
#include "game/play/RoundState.h"
#include "game/play/screens/ScreenParts.h"

namespace nuxa {
void RoundScreens::Listen(std::shared_ptr<RoundState> round, bool isMission) {
    // Unsubscribes from the old round before `state` is replaced, so a second Listen never leaves
    // two subscriptions behind.
    if (state) state->PhaseChanged.RemoveAll(this);
    state = std::move(round);
    mission = isMission;
    if (!state) return;
    Ref<RoundScreens> self = this;
    state->PhaseChanged.Add(this, [self](RoundPhase phase) {
        if (self) self->OnPhase(phase);
    });
}

void RoundScreens::OnDestroy() {
    Listen(nullptr, mission);
}

void RoundScreens::OnPhase(RoundPhase phase) {
    if (!ResultMission) return;
    MissionResultView& result = *ResultMission;
    if (phase == RoundPhase::Won || phase == RoundPhase::Lost) {
        if (phase == RoundPhase::Won) {
            ScreenParts::SetShown(result.CongratesObject, true);
        } else {
            ScreenParts::SetShown(result.LoseGameObject, true);
            ScreenParts::SetShown(result.HelpContinueByAdsButton, false);
        }
        ScreenParts::SetShown(ResultMission, true);
        return;
    }
    // Crashes in Endless, and phases not named here, change no screen.
    if (phase != RoundPhase::Crashed || !mission) return;
    // The count is kept on the result view: the first crash finds 0, shows the offer and makes it
    // 1, so the next one hides the button.
    if (result.HelpCounterOnLost == 0) {
        ScreenParts::SetShown(result.HelpContinueByAdsButton, true);
        ++result.HelpCounterOnLost;
    } else {
        ScreenParts::SetShown(result.HelpContinueByAdsButton, false);
    }
    ScreenParts::SetShown(result.LoseGameObject, true);
    // Shown last: showing the screen checks the continue button against the loaded video.
    ScreenParts::SetShown(ResultMission, true);
}

bool RoundScreens::ShowPause() {
    const Ref<GenericUIScript>& panel = mission ? PauseMissionUI : PauseUI;
    if (!panel) return false;
    panel->gameObject().SetActive(true);
    return true;
}

void RoundScreens::ShowGameOver() {
    ScreenParts::SetShown(OppsUI, true);
}

bool RoundScreens::IsGameOverShown() const {
    return OppsUI && OppsUI->gameObject().activeInHierarchy();
}

}  // namespace nuxa
