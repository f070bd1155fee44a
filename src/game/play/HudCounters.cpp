/*
 * Copies score and star changes from the round state into whichever labels exist, from Listen
 * until it is pointed at another state or the component is destroyed.
 */
#include "game/play/HudCounters.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/play/MissionResultView.h"
#include "game/play/RoundState.h"

namespace nuxa {

// Old handlers come off first, so a state no longer followed cannot write the labels; null only
// detaches. Labels keep their text until the next change.
void HudCounters::Listen(std::shared_ptr<RoundState> round) {
    if (state) {
        state->ScoreChanged.RemoveAll(this);
        state->StarsChanged.RemoveAll(this);
    }
    state = std::move(round);
    if (!state) return;
    Ref<HudCounters> self = this;
    state->ScoreChanged.Add(this, [self](int score) {
        if (self) self->ShowScore(score);
    });
    state->StarsChanged.Add(this, [self](int stars) {
        if (self) self->ShowStars(stars);
    });
}

void HudCounters::OnDestroy() {
    Listen(nullptr);
}

void HudCounters::ShowScore(int score) {
    const std::string text = std::to_string(score);
    if (ScoreText) ScoreText->text = text;
    if (ResultMission && ResultMission->ScoreText) ResultMission->ScoreText->text = "SCORE " + text;
    if (ScoreValueAfterCrash) ScoreValueAfterCrash->text = text;
}

void HudCounters::ShowStars(int stars) {
    if (StarValue) StarValue->text = std::to_string(stars);
}

}  // namespace nuxa
