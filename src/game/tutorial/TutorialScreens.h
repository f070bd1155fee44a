#pragma once
// Builds the first-play tutorial's screens of a round into the seats the HUD leaves for them
// (the control choice in "Tutorial", the hint overlay in "TutorialUI") and its small hand hints:
// on the control-type button, on the walls and on the star counter.
#include "engine/core/Math.h"

namespace nuxa {

class GameObject;
class IngameManagers;
class TutorialRoundWatch;

class TutorialScreens {
public:
    // Returns the watch that follows the round for the tutorial (it shows the play hint it is
    // handed).
    static TutorialRoundWatch& Build(IngameManagers& round, GameObject& canvasRoot);
    // The looping demonstration of one control type, 400 x 620 canvas units centred at `at` in
    // the parent: the control choice shows both, and so do the menus' settings.
    static GameObject& ControlDemonstration(GameObject& parent, bool touch, Vec2 at);
};

}  // namespace nuxa
