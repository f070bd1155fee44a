#pragma once
// How a round was played, measured while the backend re-plays it: how long after a trap came
// into view each tap came (the reaction), how those spread, and how long the round lasted. The
// figures and the "looks machine-played" verdict go into the summary line. Traps come into view
// so often that the reactions of the built-in bot and of the human model look alike (both about
// 0.27 s, spread 0.16 s); what tells them apart is survival: the bot does not crash, the human
// model lasts 40 s to 2 min. So the verdict is a round far longer than people play.
// Lives on the long-lived game-manager object; LateUpdate, step 8.
#include <vector>

#include "engine/core/Component.h"

namespace nuxa {

class PlayMeasure : public Component {
public:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    struct Figures {
        int taps = 0;
        int reactions = 0;        // taps with a trap come into view within kReactionWindow before
        double reactionMean = 0;  // seconds
        double reactionSpread = 0;  // standard deviation, seconds
        double fastShare = 0;     // share of reactions under kFastReaction
        double roundSeconds = 0;
        bool looksMachinePlayed = false;
    };
    Figures Measure() const;

    static constexpr double kReactionWindow = 1.5;
    static constexpr double kFastReaction = 0.15;
    // Far past what people survive (the human model never passed about two minutes).
    static constexpr double kLongRound = 10 * 60;

private:
    // The traps in view at the last tick, sorted; and the buffer the next tick fills.
    std::vector<const void*> seen, inView;
    double lastInView = -1;
    std::vector<double> reactions;
    int taps = 0;
    double started = -1, last = 0;
};

}  // namespace nuxa
