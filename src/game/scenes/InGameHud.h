#pragma once
// The interface of a round, laid out for a portrait phone: the live score, best score, stars,
// world and level, mission progress, pause and control-type buttons, the Endless crash menu,
// the wall markers and spawn columns, and the crash flash's lens. Makes the round's HUD part
// (RoundHud, with its counters) and wires it, the stage's wall markers and the spawner's fields
// that point into the canvas. Objects are named after those fields.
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
