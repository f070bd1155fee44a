/*
 * Ties the freeze to the object's active state, so a subclass resumes play by deactivating itself.
 */
#include "game/play/screens/PauseScreen.h"

#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"

namespace nuxa {

void PauseScreen::OnEnable() {
    Show();
    Time::timeScale = 0;
    OnShown();
    if (!isSetUp) {
        isSetUp = true;
        SetUp();
    }
}

void PauseScreen::OnDisable() {
    Hide();
    // Written whatever the scale was before; a freeze meant to last beyond this screen must be set
    // after hiding it.
    Time::timeScale = 1;
}

void PauseScreen::Update() {
    if (ContinueButton && Input::TakeKeyUp(KeyCode::Escape)) ContinueButton->onClick.Invoke();
}

}  // namespace nuxa
