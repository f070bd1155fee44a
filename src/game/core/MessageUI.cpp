/*
 * Runs a reusable two-button dialog whose behaviour comes from the two stored callbacks. Show
 * fills in the texts and actions and then activates the object; the button handlers, bound once in
 * OnEnable, run whatever action is stored at the moment of the click. An empty action is allowed:
 * the press then only makes the click sound.
 */
#include "game/core/MessageUI.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/SoundManager.h"

namespace nuxa {

void MessageUI::EnableOkButton(bool enable) {
    if (ButtonOk) ButtonOk->gameObject().SetActive(enable);
}

void MessageUI::EnableCancelButton(bool enable) {
    if (ButtonCancle) ButtonCancle->gameObject().SetActive(enable);
}

void MessageUI::OkButton_OnClick() {
    SoundManager::PlayClick();
    // A copy: the action may assign the dialog's actions anew.
    if (GameManager::Callback action = OkClicked) action();
}

void MessageUI::CancelButton_OnClick() {
    SoundManager::PlayClick();
    if (GameManager::Callback action = CancelClicked) action();
}

void MessageUI::Show(const std::string& message, const std::string& okCaption,
                     const std::string& cancelCaption, GameManager::Callback onOk,
                     GameManager::Callback onCancel, bool withCancel) {
    if (TextMessge) TextMessge->text = message;
    EnableCancelButton(withCancel);
    if (TextOkButon) TextOkButon->text = okCaption;
    if (TextCancleButton) TextCancleButton->text = cancelCaption;
    // Both actions are replaced on every call, so passing an empty one drops the action of the
    // previous use.
    OkClicked = std::move(onOk);
    CancelClicked = std::move(onCancel);
    // Activated last, so the dialog appears with its new texts and actions already in place.
    gameObject().SetActive(true);
}

void MessageUI::Hide() {
    gameObject().SetActive(false);
}

bool MessageUI::IsShown() const {
    return gameObject().activeInHierarchy();
}

void MessageUI::OnEnable() {
    // Bound the first time it is shown with its buttons set (a builder sets them after adding it).
    if (bound || (!ButtonOk && !ButtonCancle)) return;
    // OnEnable runs at every showing; without this flag each one would add another handler and a
    // single click would run the action several times.
    bound = true;
    Ref<MessageUI> self = this;
    if (ButtonOk)
        ButtonOk->onClick.Add(this, [self] {
            if (self) self->OkButton_OnClick();
        });
    if (ButtonCancle)
        ButtonCancle->onClick.Add(this, [self] {
            if (self) self->CancelButton_OnClick();
        });
}

void MessageUI::OnDisable() {
    EnableOkButton(true);
    EnableCancelButton(true);
}

void MessageUI::Update() {
    if (Input::TakeKeyUp(KeyCode::Escape)) CancelButton_OnClick();
}

}  // namespace nuxa
