/*
 * Wires the consent panel's two buttons and carries out the acceptance, which branches on the
 * active scene's name. Outside the main scene it starts the sequence that InitializerManager's
 * Start held back for lack of the stored key.
 */
#include "game/core/PrivacyPolicyUI.h"

#include "engine/app/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/core/GameServices.h"
#include "game/core/InitializerManager.h"
#include "game/core/MetaData.h"
#include "game/core/SoundManager.h"

namespace nuxa {

void PrivacyPolicyUI::Start() {
    Ref<PrivacyPolicyUI> self = this;
    if (Link)
        Link->onClick.Add(this, [self] {
            if (self) Application::OpenURL(self->URL);
        });
    if (PrivacyBtn)
        PrivacyBtn->onClick.Add(this, [self] {
            if (self) self->Accept();
        });
}

void PrivacyPolicyUI::Accept() {
    SoundManager::PlayClick();
    if (Engine::Current().Scenes().ActiveSceneName() == MetaData::ConstVariable::Scenes::MainScene) {
        if (!Services().menu->ShowNameEntry(""))
            Log::Warning("STARTUP: no main menu to return to the name entry");
    } else {
        // Only the key's presence is tested at the next start, not its value. It is saved before
        // the sequence begins, so consent is already stored whatever happens later in start-up.
        PlayerPrefs::SetString(MetaData::ConstVariable::FilesSetting::PrivcyPolicy, "1");
        PlayerPrefs::Save();
        if (InitializerManager::instance) InitializerManager::instance->Initializer();
    }
    gameObject().SetActive(false);
}

}  // namespace nuxa
