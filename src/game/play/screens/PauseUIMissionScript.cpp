/*
 * Binds the three buttons of the Mission pause screen on its first showing. Continue goes back
 * into the running round, while home and repeat leave through a scene load and need nothing from
 * this object.
 */
#include "game/play/screens/PauseUIMissionScript.h"

#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/MetaData.h"
#include "game/core/SoundManager.h"
#include "game/play/IngameManagers.h"
#include "game/play/screens/ScreenParts.h"

namespace nuxa {

void PauseUIMissionScript::SetUp() {
    Ref<PauseUIMissionScript> self = this;
    ScreenParts::OnClick(ContinueButton, [self] {
        // Hidden first: hiding sets the time scale to 1, and the count-down that follows
        // freezes play again until it is over.
        if (!self) return;
        self->gameObject().SetActive(false);
        if (self->Round) self->Round->BtnContenue_ClickedMission(false);
    });
    ScreenParts::OnClick(HomeButton, [] {
        SoundManager::PlayClick();
        // Set before the load is requested, so the flag is already in place for the scene that
        // follows.
        if (GameManager::instance) GameManager::instance->ReturnFromSeason = true;
        IngameManagers::LoadScene(MetaData::ConstVariable::Scenes::MainScene);
    });
    ScreenParts::OnClick(RepateButton, [] {
        SoundManager::PlayClick();
        // The screen is still up here and holds the time scale at 0, so it is released before the
        // level is loaded again.
        Time::timeScale = 1;
        IngameManagers::LoadScene(MetaData::ConstVariable::Scenes::GameSceane);
    });
    ScreenParts::SetIcon(ContinueButton, ContinueWithoutAds);
    if (ContinueButton) ContinueButton->gameObject().SetActive(true);
}

}  // namespace nuxa
