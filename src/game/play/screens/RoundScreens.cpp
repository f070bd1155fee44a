#include "game/play/screens/RoundScreens.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/play/MissionResultView.h"
#include "game/play/RoundState.h"

namespace nuxa {
namespace {

template <typename T>
void SetShown(const Ref<T>& part, bool shown) {
    if (part) part->gameObject().SetActive(shown);
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void RoundScreens::Listen(std::shared_ptr<RoundState> round, bool isMission) {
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
            SetShown(result.CongratesObject, true);
        } else {
            SetShown(result.LoseGameObject, true);
            SetShown(result.HelpContinueByAdsButton, false);
        }
        SetShown(ResultMission, true);
        return;
    }
    if (phase != RoundPhase::Crashed || !mission) return;
    if (result.HelpCounterOnLost == 0) {
        SetShown(result.HelpContinueByAdsButton, true);
        ++result.HelpCounterOnLost;
    } else {
        SetShown(result.HelpContinueByAdsButton, false);
    }
    SetShown(result.LoseGameObject, true);
    // Shown last: showing the screen checks the continue button against the loaded video.
    SetShown(ResultMission, true);
}

bool RoundScreens::ShowPause() {
    const Ref<GenericUIScript>& panel = mission ? PauseMissionUI : PauseUI;
    if (!panel) return false;
    panel->gameObject().SetActive(true);
    return true;
}

void RoundScreens::ShowGameOver() {
    SetShown(OppsUI, true);
}

bool RoundScreens::IsGameOverShown() const {
    return OppsUI && OppsUI->gameObject().activeInHierarchy();
}

}  // namespace nuxa
