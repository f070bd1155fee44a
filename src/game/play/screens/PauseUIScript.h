#pragma once
// The Endless pause screen: while it is up the game is frozen (time scale 0), and hiding it, by
// any means, lets the game run again. Shown by the round's pause button (its object active =
// shown). ContinueButton shows the round controller's ContinueWithoutAds picture.
#include "engine/core/Ref.h"
#include "game/play/screens/GenericUIScript.h"

namespace nuxa {

class Button;

class PauseUIScript : public GenericUIScript {
public:
    Ref<Button> BackMenuButton;
    Ref<Button> ContinueButton;

    void OnEnable() override;
    void OnDisable() override;
    // The back key presses ContinueButton.
    void Update() override;

private:
    void SetUp();
    bool isSetUp = false;
};

}  // namespace nuxa
