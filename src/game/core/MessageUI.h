#pragma once
// The game's one kind of message dialog: a message, an Ok and a Cancel button, each running an
// action the caller supplies. The dialog never hides itself: the caller's actions hide it and
// show what comes next. While shown, the back key (Escape) released in a frame presses Cancel,
// also when the Cancel button is hidden. Hiding it shows both buttons again, so every use starts
// with both visible.
//
// A caller: sets TextMessge's text, calls EnableCancelButton, sets the two captions, assigns
// OkClicked (and CancelClicked where needed), then shows the dialog's object.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameManager.h"

namespace nuxa {

class Text;
class Button;

class MessageUI : public Component {
public:
    Ref<Text> TextMessge;
    Ref<Text> TextOkButon;
    Ref<Text> TextCancleButton;
    Ref<Button> ButtonOk;
    Ref<Button> ButtonCancle;
    // Kept until a caller assigns new ones; never cleared by the dialog.
    GameManager::Callback OkClicked;
    GameManager::Callback CancelClicked;

    void EnableOkButton(bool enable);
    void EnableCancelButton(bool enable);
    void OkButton_OnClick();
    void CancelButton_OnClick();

    // Shorthand for the caller's steps: message, captions, actions, Cancel shown or not, then
    // the dialog shown.
    void Show(const std::string& message, const std::string& okCaption, const std::string& cancelCaption,
              GameManager::Callback onOk, GameManager::Callback onCancel, bool withCancel = true);
    void Hide();
    bool IsShown() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool bound = false;
};

}  // namespace nuxa
