/*
 * Binds the Endless pause buttons once and renews the continue picture on each showing.
 */
#include "game/play/screens/PauseUIScript.h"

#include "engine/ui/Button.h"
#include "game/core/MetaData.h"
#include "game/core/SoundManager.h"
#include "game/play/IngameManagers.h"
#include "game/play/screens/ScreenParts.h"

namespace nuxa {

void PauseUIScript::OnShown() {
    ScreenParts::SetIcon(ContinueButton, ContinueWithoutAds);
}

void PauseUIScript::SetUp() {
    Ref<PauseUIScript> self = this;
    ScreenParts::OnClick(ContinueButton, [self] {
        SoundManager::PlayClick();
        if (!self) return;
        // Hiding comes before the count-down because OnDisable sets the time scale to 1; in the
        // other order it would undo a freeze made by ResumeAfterCountdown.
        self->gameObject().SetActive(false);
        if (self->Round) self->Round->ResumeAfterCountdown();
    });
    ScreenParts::OnClick(BackMenuButton, [] {
        SoundManager::PlayClick();
        IngameManagers::LoadScene(MetaData::ConstVariable::Scenes::MainScene);
    });
}

}  // namespace nuxa
