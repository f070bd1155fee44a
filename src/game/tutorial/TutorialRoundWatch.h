#pragma once
// Watches the round for the two moments the tutorial's screens do not see themselves: the first
// accepted input (a tap-to-play hint that held play lets it go) and the end of the guided
// mission, finished or skipped (the pause and control-type buttons it kept hidden come back, the
// star-counter hand goes, and a round skipped before its first input gets the play hint). It
// also hands the star the round places its wall hint and skip button.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class IngameManagers;

class TutorialRoundWatch : public Component {
public:
    // The round it watches (set by the scene that builds it).
    Ref<IngameManagers> Round;
    // The tap-to-play hint, shown at the start of a round that opens straight into play (no
    // control choice, no guided mission); it says swipe when the control is Slide.
    Ref<GameObject> TapToPlay;
    // The hand that points at the star counter during the guided mission.
    Ref<GameObject> StarHand;
    // The guided mission's wall hint and skip button, for the star.
    Ref<GameObject> WallHint;
    Ref<GameObject> SkipButton;

    void Start() override;
    // Step 5.
    void Update() override;

private:
    bool Started() const;
    void ShowPlayHint();
    bool guided = false;
};

}  // namespace nuxa
