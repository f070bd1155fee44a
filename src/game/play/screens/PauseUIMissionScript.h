#pragma once
// The Mission pause screen: frozen game while it is up (time scale 0), running again once it is
// hidden. Continue resumes the round without restarting the traps, home leaves for the mission
// map, repeat plays the level again from the start.
#include "engine/core/Ref.h"
#include "game/play/screens/GenericUIScript.h"

namespace nuxa {

class Button;

class PauseUIMissionScript : public GenericUIScript {
public:
    Ref<Button> ContinueButton;
    Ref<Button> HomeButton;
    Ref<Button> RepateButton;

    void OnEnable() override;
    void OnDisable() override;
    // The back key presses ContinueButton.
    void Update() override;

private:
    void SetUp();
    bool isSetUp = false;
};

}  // namespace nuxa
