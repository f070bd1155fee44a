#pragma once
// The Mission pause screen (PauseScreen): continue resumes the round without restarting the
// traps, home leaves for the mission map, repeat plays the level again from the start.
#include "engine/core/Ref.h"
#include "game/play/screens/PauseScreen.h"

namespace nuxa {

class Button;

class PauseUIMissionScript : public PauseScreen {
public:
    Ref<Button> HomeButton;
    Ref<Button> RepateButton;

protected:
    void SetUp() override;
};

}  // namespace nuxa
