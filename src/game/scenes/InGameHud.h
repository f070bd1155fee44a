#pragma once
// The interface of a round, laid out for a portrait phone: the live score, best score, stars,
// world and level, mission progress, pause and control-type buttons, the Endless crash menu,
// the wall markers and spawn columns, and the crash flash's lens. Wires every field of the round
// controller and the spawner that points into it. Objects are named after those fields.
namespace nuxa {

class IngameManagers;
class GenerateTrap;
class FlashingScript;
class GameObject;

class InGameHud {
public:
    // Builds the canvases (inactive until the scene wakes) and returns the HUD's canvas.
    static GameObject& Build(IngameManagers& round, GenerateTrap& spawner, FlashingScript& flash);
};

}  // namespace nuxa
