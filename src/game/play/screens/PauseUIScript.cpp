#include "game/play/screens/PauseUIScript.h"

#include "engine/ui/Button.h"
#include "game/core/MetaData.h"
#include "game/core/SoundManager.h"
#include "game/play/IngameManagers.h"
#include "game/play/screens/ScreenParts.h"

namespace nuxa {

void PauseUIScript::OnShown() {
    if (IngameManagers::Instance)
        ScreenParts::SetIcon(ContinueButton, IngameManagers::Instance->ContinueWithoutAds);
}

void PauseUIScript::SetUp() {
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

}  // namespace nuxa
