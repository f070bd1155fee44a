/*
 * Drives start-up as a state machine that advances itself: Initializer moves InitializeEnum on,
 * and FullAmountLoading starts a half-second tween of the bar whose completion calls Initializer
 * again. Stored consent lets Start make the first call; otherwise the policy panel makes it on
 * acceptance. The chain pauses at the sign-in, which starts no tween here, so a later call from
 * outside has to resume it.
 */
#include "game/core/InitializerManager.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameServices.h"
#include "game/core/PrivacyPolicyUI.h"

namespace nuxa {

using InitEnum = MetaData::InitEnum;

void InitializerManager::Awake() {
    instance = this;
    Application::SetTargetFrameRate(60);
}

void InitializerManager::Start() {
    if (PlayerPrefs::HasKey(MetaData::ConstVariable::FilesSetting::PrivcyPolicy)) {
        Initializer();
    } else if (Policy) {
        Policy->gameObject().SetActive(true);
    }
}

void InitializerManager::OnDestroy() {
    // A newer manager may have taken the slot in its Awake; only the current holder clears it.
    if (instance == this) instance = nullptr;
}

float InitializerManager::Fill() const {
    return InitializerLoading ? InitializerLoading->fillAmount : 0.0f;
}

// Example from an empty bar: 0.1 for the first step, 0.2 from the sign-in and 0.1 after the logo
// swap make about 0.4. Ready then asks for the remaining 0.6 and, called again at 1, loads the
// scene.
void InitializerManager::Initializer() {
    if (VersionTxt) VersionTxt->text = Application::Version();
    switch (InitializeEnum) {
        case InitEnum::ConnectionByServer:
            InitializeEnum = InitEnum::DataPlayerFromDivice;
            FullAmountLoading(0.1f);
            break;
        case InitEnum::DataPlayerFromDivice:
            // Set before signing in, so that the call that follows the sign-in lands in the next
            // case.
            InitializeEnum = InitEnum::DataFileSaves;
            DontDestroyOnLoad(gameObject());
            if (InitializeCanvas) DontDestroyOnLoad(InitializeCanvas->gameObject());
            if (!Services().backend->SignIn())
                Log::Error("STARTUP: there is no backend component to sign in with");
            break;
        case InitEnum::DataFileSaves:
            InitializeEnum = InitEnum::Ready;
            if (companeylogo) companeylogo->gameObject().SetActive(false);
            if (gamelogo) gamelogo->gameObject().SetActive(true);
            FullAmountLoading(0.1f);
            break;
        case InitEnum::WorldLoaded:
            InitializeEnum = InitEnum::Prepare;
            FullAmountLoading(0.2f);
            break;
        case InitEnum::Prepare:
            InitializeEnum = InitEnum::Ready;
            FullAmountLoading(0.1f);
            break;
        case InitEnum::Ready: {
            const float fill = Fill();
            // The exact comparison can be met because the tween's setter clamps at 1; a sum that
            // rounds to just below 1 takes the other branch and is topped up by another tween.
            if (fill == 1.0f) {
                if (!LoadScenesOnce) {
                    GoToSceanMain();
                    LoadScenesOnce = true;
                }
            } else if (fill < 1.0f) {
                FullAmountLoading(1.0f - fill);
            }
            break;
        }
        case InitEnum::None:
        case InitEnum::NeverComplete:
            break;
    }
}

void InitializerManager::FullAmountLoading(float f) {
    if (ConnectionStatusTxt) ConnectionStatusTxt->text = MetaData::Name(InitializeEnum);
    // Without a bar there is no tween, so nothing calls Initializer again from here.
    if (!InitializerLoading) return;
    Image* bar = InitializerLoading.Get();
    Ref<InitializerManager> self = this;
    // The bar is a fill level: whatever the steps add up to, it stays within 0..1.
    Tweens::To<float>(
        bar->Life(), [bar] { return bar->fillAmount; },
        [bar](const float& v) { bar->fillAmount = std::clamp(v, 0.0f, 1.0f); }, bar->fillAmount + f, 0.5f)
        ->OnComplete([self] {
            if (self) self->Initializer();
        });
}

void InitializerManager::GoToSceanMain() {
    Log::Info("STARTUP: the loading bar is full; loading Main");
    Engine::Current().Scenes().LoadScene(MetaData::ConstVariable::Scenes::MainScene);
}

}  // namespace nuxa
