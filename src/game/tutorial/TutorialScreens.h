#pragma once
// Builds the first-play tutorial's screens of a round into the seats the HUD leaves for them
// (the control choice in "Tutorial", the hint overlay in "TutorialUI") and its small hand hints:
// on the control-type button, on the walls and on the star counter.
namespace nuxa {

class GameObject;
class IngameManagers;

class TutorialScreens {
public:
    static void Build(IngameManagers& round, GameObject& canvasRoot);
};

}  // namespace nuxa
