#pragma once
// The control choice shown instead of the play field the first time the player ever enters
// play: two buttons, each with a looping demonstration, choose Slide or Touch. Choosing stores
// the control and "OnDoneTutorial", brings back the play field and shows the first hint.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Button;
class IngameManagers;

class TutorialAnimationScirpt : public Component {
public:
    // The round it guides (set by the scene that builds it).
    Ref<IngameManagers> Round;
    Ref<Button> SlideButton;
    Ref<Button> TouchButton;

    void Start() override;

    void OnSlide();
    void OnTouch();
    void RetunInGame();
};

}  // namespace nuxa
