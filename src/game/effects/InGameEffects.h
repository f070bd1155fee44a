#pragma once
// Places the animations a round shows: the tap-to-play hint (shown by the round watch when the
// round opens without a tutorial), the turning finish-line mark of Mission mode beside the
// progress bar, and the pulsing star of the star counter.
namespace nuxa {

class GameObject;
class IngameManagers;

class InGameEffects {
public:
    static void Build(IngameManagers& round, GameObject& canvasRoot);
};

}  // namespace nuxa
