#pragma once
// Places the animations a round shows: the tap-to-play hint (built hidden; the scene hands it to
// the tutorial's round watch, which shows it), the turning finish-line mark of Mission mode
// beside the progress bar, and the pulsing star of the star counter.
namespace nuxa {

class GameObject;
class IngameManagers;

class InGameEffects {
public:
    // Returns the tap-to-play hint (hidden), for whoever decides when it shows.
    static GameObject& Build(IngameManagers& round, GameObject& canvasRoot);
};

}  // namespace nuxa
