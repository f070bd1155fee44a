#pragma once
// The round's counters on screen: the score at the top of the HUD, on the crash menu and on the
// mission result screen, and the stars caught. They follow the round's state (Listen, called by
// the scene that builds them) instead of being written by the rules that change it; each label
// is optional.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class MissionResultView;
class RoundState;
class Text;

class HudCounters : public Component {
public:
    Ref<Text> ScoreText;
    Ref<Text> ScoreValueAfterCrash;
    Ref<Text> StarValue;
    Ref<MissionResultView> ResultMission;

    void Listen(std::shared_ptr<RoundState> round);
    void OnDestroy() override;

private:
    void ShowScore(int score);
    void ShowStars(int stars);
    std::shared_ptr<RoundState> state;
};

}  // namespace nuxa
