#pragma once
// What the two pause screens share: while one is up the game is frozen (time scale 0), and
// hiding it, by any means, lets the game run again; the back key presses ContinueButton. A
// screen binds its buttons the first time it is shown (SetUp) and may refresh itself each time
// (OnShown, before SetUp). Shown by the round's pause button (its object active = shown).
#include <memory>

#include "engine/core/Ref.h"
#include "game/play/screens/GenericUIScript.h"

namespace nuxa {

struct Sprite;
class Button;

class PauseScreen : public GenericUIScript {
public:
    Ref<Button> ContinueButton;
    std::shared_ptr<Sprite> ContinueWithoutAds;  // the continue button's picture

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    virtual void OnShown() {}
    virtual void SetUp() = 0;

private:
    bool isSetUp = false;
};

}  // namespace nuxa
