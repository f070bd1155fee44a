#pragma once
// The parts of the mission result screen that the round's screens part switches: a crash shows
// the lose view and offers the continue once, the finish line's result picks the win or lose
// view, and the counters write the score. The result screen (ResultMissionUIScript) derives from this and
// adds its own buttons and behaviour. While a scene has no result screen the round's
// ResultMission stays unset and these steps are skipped.
#include <cstdint>

#include "engine/core/Ref.h"
#include "game/play/screens/GenericUIScript.h"

namespace nuxa {

class Button;
class Text;

class MissionResultView : public GenericUIScript {
public:
    Ref<Text> ScoreText;
    Ref<GameObject> LoseGameObject;
    Ref<GameObject> CongratesObject;
    Ref<Button> HelpContinueByAdsButton;
    int32_t HelpCounterOnLost = 0;
};

}  // namespace nuxa
