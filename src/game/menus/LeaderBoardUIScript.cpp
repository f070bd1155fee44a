/*
 * Switches between tables by the values of two sliders. OnEnable adds the handlers once, then
 * calls onchange so that the visible table matches the friends slider as it was left. The assisted
 * slider does not swap objects: it tells TableBoard which league to show.
 */
#include "game/menus/LeaderBoardUIScript.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/menus/MainUIScript.h"
#include "game/menus/MenuParts.h"
#include "game/menus/TableOfContentUIScript.h"
#include "game/online/ZelmoraAPILeaderBored.h"

namespace nuxa {

void LeaderBoardUIScript::OnEnable() {
    if (!bound) {
        bound = true;
        Ref<LeaderBoardUIScript> self = this;
        if (FriendButton) {
            FriendButton->onValueChanged += [self](float value) {
                if (self) self->onchange(value);
            };
        }
        if (AssistedButton) {
            AssistedButton->onValueChanged += [self](float) {
                if (self) self->OnAssistedChange();
            };
        }
        MenuParts::OnClick(CloseButton, [self] {
            if (self) self->CloseUI();
        });
    }
    if (MainUIScript::instance) MainUIScript::instance->EnableDisablePartical(false);
    onchange(FriendButton ? FriendButton->value() : 0);
}

void LeaderBoardUIScript::Update() {
    if (MenuParts::BackReleased()) CloseUI();
}

void LeaderBoardUIScript::onchange(float /*arg0*/) {
    // The switch's own value decides, as the event's argument and the slider always agree.
    const bool friends = FriendButton && FriendButton->value() == 1;
    // Both are hidden before one is shown, so the two tables are never active together.
    MenuParts::SetShown(TableBoard.Get(), false);
    MenuParts::SetShown(TableFriend, false);
    if (friends)
        MenuParts::SetShown(TableFriend, true);
    else
        MenuParts::SetShown(TableBoard.Get(), true);
}

void LeaderBoardUIScript::OnAssistedChange() {
    // Only exactly 1 counts as on; a missing slider or a value such as 0.5 means the main league.
    const bool assisted = AssistedButton && AssistedButton->value() == 1;
    // Asked afresh on each switch to it; the table fills itself when the answers arrive.
    if (assisted && ZelmoraAPILeaderBored::instance) ZelmoraAPILeaderBored::instance->GetTopPlayerAssisted();
    if (TableBoard) TableBoard->SetAssisted(assisted);
}

// Reached from the close button and the back key; it turns the particles hidden in OnEnable on
// again before the main panel returns.
void LeaderBoardUIScript::CloseUI() {
    if (MainUIScript::instance) MainUIScript::instance->EnableDisablePartical(true);
    gameObject().SetActive(false);
    if (MainUIScript::instance) MainUIScript::instance->ShowMain();
}

}  // namespace nuxa
