#include "game/play/screens/PauseUIScript.h"

#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/core/MetaData.h"
#include "game/core/SoundManager.h"
#include "game/play/IngameManagers.h"
#include "game/play/screens/ScreenParts.h"

namespace nuxa {

void PauseUIScript::OnEnable() {
    Show();
    Time::timeScale = 0;
    if (IngameManagers::Instance)
        ScreenParts::SetIcon(ContinueButton, IngameManagers::Instance->ContinueWithoutAds);
    if (!isSetUp) SetUp();
}

void PauseUIScript::OnDisable() {
    Hide();
    Time::timeScale = 1;
}

void PauseUIScript::SetUp() {
    isSetUp = true;
    Ref<PauseUIScript> self = this;
    ScreenParts::OnClick(ContinueButton, [self] {
        SoundManager::PlayClick();
        if (self) self->gameObject().SetActive(false);
        if (IngameManagers::Instance) IngameManagers::Instance->ResumeAfterCountdown();
    });
    ScreenParts::OnClick(BackMenuButton, [] {
        SoundManager::PlayClick();
        IngameManagers::LoadScene(MetaData::ConstVariable::Scenes::MainScene);
    });
}

void PauseUIScript::Update() {
    if (ContinueButton && Input::TakeKeyUp(KeyCode::Escape)) ContinueButton->onClick.Invoke();
}

}  // namespace nuxa
