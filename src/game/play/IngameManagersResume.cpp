// The back key in a round and the count-down before play resumes. Kept apart from the crash and
// score (IngameManagersRound.cpp) and the set-up (IngameManagers.cpp).
#include <string>

#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/PlayTuning.h"
#include "game/play/IngameManagers.h"
#include "game/play/RoundHud.h"
#include "game/play/screens/GenericUIScript.h"
#include "game/play/screens/RoundScreens.h"

namespace nuxa {
namespace {

using PlayTuning::kCountdownFrom;
using PlayTuning::kCountdownStep;

}  // namespace

void IngameManagers::BackKey() {
    // Screens above the round (pause, result, game over, tutorial) take the key in their Update;
    // what reaches this LateUpdate belongs to the play field or the crash menu.
    if (!Input::TakeKeyUp(KeyCode::Escape)) return;
    if (Hud->IsCrashMenuShown()) {
        // No thanks: the run ends here, on the game-over panel with the score and the best.
        if (State->Phase == RoundPhase::Crashed && Screens->OppsUI) {
            Hud->ShowCrashMenu(false);
            Screens->ShowGameOver();
        } else {
            BtnBack_Clicked();
        }
        return;
    }
    if (UIEnabled || !OnDoneTutorial || IsCountingDown()) return;
    const Ref<Button>& pause = Hud->PuaseButton;
    if (pause && !pause->gameObject().activeInHierarchy()) return;  // the guided mission
    PuaseUIShow();
}

void IngameManagers::ResumeAfterCountdown() {
    if (countdown) StopCoroutine(countdown);
    countdown = StartCoroutine(Countdown());
}

Routine IngameManagers::Countdown() {
    // The screen that resumed may set the time scale to 1 as it hides, after this began: the
    // freeze is set again every frame until the count is over.
    for (int n = kCountdownFrom; n > 0; --n) {
        Hud->ShowCountdown(n);
        const double until = Time::unscaledTimeExact + kCountdownStep;
        while (Time::unscaledTimeExact < until - Time::kEpsilon) {
            Time::timeScale = 0;
            co_await NextFrame{};
        }
    }
    Hud->ShowCountdown(0);
    Time::timeScale = 1;
    countdown = 0;
}

std::string IngameManagers::ContinueOfferText(int left) {
    if (left == 1) return "Watch a video to go on - once per run";
    if (left > 1) return "Watch a video to go on - " + std::to_string(left) + " continues left this run";
    return "Watch a video to go on";
}

}  // namespace nuxa
