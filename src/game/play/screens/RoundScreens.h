#pragma once
// The overlay screens of a round on their own canvas: the Endless and Mission pause screens, the
// mission result and the Endless game-over panel. The round controller asks for the pause screen
// of its mode and for the game-over panel. It follows RoundState's PhaseChanged: on a crash in
// Mission the result screen comes up on its lose view, offering the continue by video once a
// round; on the finish line's result it comes up on the win or the lose view. Each screen is
// optional.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/play/RoundPhase.h"

namespace nuxa {

class GenericUIScript;
class MissionResultView;
class RoundState;

class RoundScreens : public Component {
public:
    Ref<GenericUIScript> PauseUI;
    Ref<GenericUIScript> PauseMissionUI;
    Ref<MissionResultView> ResultMission;
    Ref<GenericUIScript> OppsUI;

    // `mission` picks the pause screen and the reaction to a crash.
    void Listen(std::shared_ptr<RoundState> round, bool mission);
    void OnDestroy() override;

    // Shows the pause screen of the round's mode; false when the scene has none.
    bool ShowPause();
    void ShowGameOver();
    bool IsGameOverShown() const;

private:
    void OnPhase(RoundPhase phase);
    std::shared_ptr<RoundState> state;
    bool mission = false;
};

}  // namespace nuxa
