/*
 * Runs the world list's own controls: the close button, the back key and the points title. Button
 * and key both end in CloseUI, which deactivates the object. Update gives way while the main
 * menu's level list is shown.
 */
#include "game/menus/PlanetUIScript.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/SoundManager.h"
#include "game/menus/MainUIScript.h"
#include "game/menus/MenuParts.h"
#include "game/menus/MissionUIScript.h"
#include "game/storage/MinePlayer.h"

namespace nuxa {

void PlanetUIScript::OnEnable() {
    if (bound) return;
    bound = true;
    Ref<PlanetUIScript> self = this;
    MenuParts::OnClick(CloseButton, [self] {
        if (self) self->CloseUI();
    });
    if (TitleText) TitleText->text = std::to_string(GameManager::Player ? GameManager::Player->Point : 0);
}

void PlanetUIScript::Update() {
    // The level list lies over this list and takes the back key itself: one release closes one.
    const MainUIScript* menu = MainUIScript::instance;
    // Without a main menu there is no level list to wait for, so the back key is handled here.
    if (menu && MenuParts::IsShown(menu->MissionUI.Get())) return;
    if (MenuParts::BackReleased()) CloseUI();
}

void PlanetUIScript::CloseUI() {
    SoundManager::PlayClick();
    gameObject().SetActive(false);
}

}  // namespace nuxa
