#pragma once
// The overlay screens of a round, laid out for a portrait phone on a canvas above the HUD: the
// Endless and Mission pause screens, the mission result (win and lose panels), the Endless
// game-over panel and the plain Endless overlay. Makes the round's screens part (RoundScreens)
// that holds them and hands each screen its round; every object is named after the field that
// holds it ("PauseUI/ContinueButton", "ResultMission/.../HomeButtonWin",
// "OppsUI/.../ReturnButton"). All screens start hidden.
namespace nuxa {

class IngameManagers;
class GameObject;

class InGameScreens {
public:
    // Builds the canvas (inactive until the scene wakes) and returns it.
    static GameObject& Build(IngameManagers& round);
};

}  // namespace nuxa
