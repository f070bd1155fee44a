#pragma once
// The Endless pause screen (PauseScreen): continue resumes after the count-down, back leaves for
// the menu. ContinueButton shows the ContinueWithoutAds picture.
#include "engine/core/Ref.h"
#include "game/play/screens/PauseScreen.h"

namespace nuxa {

class Button;

class PauseUIScript : public PauseScreen {
public:
    Ref<Button> BackMenuButton;

protected:
    void OnShown() override;
    void SetUp() override;
};

}  // namespace nuxa
