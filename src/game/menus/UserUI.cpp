#include "game/menus/UserUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/MessageUI.h"
#include "game/core/SoundManager.h"
#include "game/menus/MainUIScript.h"
#include "game/menus/MenuParts.h"
#include "game/menus/NameRules.h"
#include "game/storage/MinePlayer.h"

namespace nuxa {

void UserUI::OnEnable() {
    if (!bound) {
        bound = true;
        Ref<UserUI> self = this;
        MenuParts::OnClick(SaveButton, [self] {
            if (self) self->SaveButton_Onclick();
        });
    }
    GetInformationResult();
}

void UserUI::GetInformationResult() {
    // Without a stored name the field keeps its current text.
    if (GameManager::Player && !GameManager::Player->NamePlayer.empty() && Username)
        Username->SetTextWithoutNotify(GameManager::Player->NamePlayer);
}

void UserUI::SetNotice(const std::string& message) {
    if (!Notice) return;
    Notice->text = message;
    Notice->gameObject().SetActive(!message.empty());
}

void UserUI::SaveButton_Onclick() {
    SoundManager::PlayClick();
    const std::string text(NameRules::Trimmed(Username ? Username->text() : std::string()));
    const std::string problem = NameRules::Problem(text);
    if (problem.empty()) {
        SetNotice({});
        MainUIScript::SendName(text);
        return;
    }
    // A short name keeps the game's own dialog; the other refusals say why above the field.
    if (problem != NameRules::kTooShort) {
        SetNotice(problem);
        return;
    }
    MainUIScript* menu = MainUIScript::instance;
    if (!menu || !menu->MessageBox) return;
    menu->DisableAllUI();
    MessageUI& box = *menu->MessageBox;
    if (box.TextMessge) box.TextMessge->text = "Your name should to be more than 3 later";
    box.EnableCancelButton(false);
    if (box.TextOkButon) box.TextOkButon->text = "Ok";
    Ref<UserUI> self = this;
    Ref<MessageUI> dialog = &box;
    box.OkClicked = [self, dialog] {
        if (self) self->gameObject().SetActive(true);
        if (dialog) dialog->Hide();
    };
    // The back key presses Cancel even with the button hidden; it returns to the name too,
    // instead of running whatever the dialog's previous use left there.
    box.CancelClicked = box.OkClicked;
    box.gameObject().SetActive(true);
    gameObject().SetActive(false);
}

}  // namespace nuxa
