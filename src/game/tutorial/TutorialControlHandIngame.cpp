/*
 * Shows the glow and hand once, then hides the hand by a 2-second timer.
 */
#include "game/tutorial/TutorialControlHandIngame.h"

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/GameManager.h"

namespace nuxa {

void TutorialControlHandIngame::Start() {
    if ((GameManager::instance && GameManager::instance->CreateAccount) || PlayerPrefs::HasKey(kShownKey))
        return;
    if (Fader) Fader->SetActive(true);
    if (Target) Target->SetActive(true);
    // Written as soon as the hint shows, so leaving the round early still counts as seen.
    PlayerPrefs::SetString(kShownKey, "1");
    Ref<GameObject> target = Target;
    Invoke(
        [target] {
            if (target) target->SetActive(false);
        },
        2);
}

}  // namespace nuxa
