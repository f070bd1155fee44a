/*
 * Freezes time while its object is active and wires the three buttons on the first show only. Home
 * and repeat leave by loading a scene, whereas continue only deactivates the object, so it is
 * OnDisable that lets time run again.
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

void PauseUIMissionScript::OnEnable() {
    Show();
    Time::timeScale = 0;
    // Once only, as the handlers would otherwise pile up on the buttons with each pause.
    if (!isSetUp) SetUp();
}

void PauseUIMissionScript::OnDisable() {
    Hide();
    Time::timeScale = 1;
}

void PauseUIMissionScript::SetUp() {
    isSetUp = true;
    Ref<PauseUIMissionScript> self = this;
    ScreenParts::OnClick(ContinueButton, [self] {
        if (IngameManagers::Instance) IngameManagers::Instance->BtnContenue_ClickedMission(false);
        if (self) self->gameObject().SetActive(false);
    });
    ScreenParts::OnClick(HomeButton, [] {
        SoundManager::PlayClick();
        if (GameManager::instance) GameManager::instance->ReturnFromSeason = true;
        IngameManagers::LoadScene(MetaData::ConstVariable::Scenes::MainScene);
    });
    ScreenParts::OnClick(RepateButton, [] {
        SoundManager::PlayClick();
        Time::timeScale = 1;
        IngameManagers::LoadScene(MetaData::ConstVariable::Scenes::GameSceane);
    });
    // The picture is read a single time, during set-up, so one assigned to the round controller
    // later does not reach this button.
    if (IngameManagers::Instance)
        ScreenParts::SetIcon(ContinueButton, IngameManagers::Instance->ContinueWithoutAds);
    if (ContinueButton) ContinueButton->gameObject().SetActive(true);
}

}  // namespace nuxa
