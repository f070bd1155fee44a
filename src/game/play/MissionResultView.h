#pragma once
// The parts of the mission result screen that the round itself switches: the crash shows the
// lose view and offers the continue once, the finish line picks the win or lose view, and every
// spawn tick writes the score. The result screen (ResultMissionUIScript) derives from this and
// adds its own buttons and behaviour. While a scene has no result screen the round controller's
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
