/*
 * Drives RoundState alone, with no scene or input. One test puts the state in a given phase, takes
 * a single step and compares the phase, the result word and the number of notifications. The other
 * makes a run of calls and compares what the listeners heard, in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/RoundState.h"

namespace nuxa {
namespace {

// Each step from a phase, with the phase it leaves and the word the summary prints for it.
TEST(RoundState, StepsMoveThePhaseAndSayItOnce) {
    struct Case {
        const char* name;
        RoundPhase from;
        // A member pointer lets one loop run every step, as long as the step takes no arguments
        // and returns nothing.
        void (RoundState::*step)();
        RoundPhase to;
        const char* word;
    };
    const Case cases[] = {
        {"first input", RoundPhase::Ready, &RoundState::Start, RoundPhase::Playing, "running"},
        {"later input", RoundPhase::Crashed, &RoundState::Start, RoundPhase::Crashed, "crashed"},
        {"crash", RoundPhase::Playing, &RoundState::Crash, RoundPhase::Crashed, "crashed"},
        {"crash again", RoundPhase::Crashed, &RoundState::Crash, RoundPhase::Crashed, "crashed"},
        {"continue", RoundPhase::Crashed, &RoundState::Continue, RoundPhase::Playing, "running"},
        {"continue after a win", RoundPhase::Won, &RoundState::Continue, RoundPhase::Finishing, "running"},
        {"continue while playing", RoundPhase::Playing, &RoundState::Continue, RoundPhase::Playing,
         "running"},
        {"finish line", RoundPhase::Playing, &RoundState::ReachFinishLine, RoundPhase::Finishing, "running"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoundState state;
        // The starting phase is set before the listener is added, so that heard holds only what
        // the step itself tells.
        state.Phase = c.from;
        std::vector<RoundPhase> heard;
        state.PhaseChanged += [&](RoundPhase phase) { heard.push_back(phase); };
        (state.*c.step)();
        EXPECT_EQ(state.Phase, c.to);
        EXPECT_EQ(state.Result(), c.word);
        EXPECT_EQ(heard.size(), c.from == c.to ? 0u : 1u) << "a change is told once, no change never";
        EXPECT_EQ(state.BeforeFinishLine(), c.to != RoundPhase::Finishing);
    }
}

TEST(RoundState, CountsAreToldAfterTheyChange) {
    RoundState state;
    std::vector<std::string> heard;
    // Logs the argument next to the field: "score 1/1" shows that the field had changed before the
    // listener was called, while "score 1/0" would mean it was told too early.
    state.ScoreChanged += [&](int score) {
        heard.push_back("score " + std::to_string(score) + "/" + std::to_string(state.score));
    };
    state.StarsChanged += [&](int stars) { heard.push_back("stars " + std::to_string(stars)); };
    state.AddScore(1);
    state.AddScore(1);
    state.CollectStar();
    state.ResetStars();
    // Neither this call nor ShowResult() may add to heard.
    state.Continue();
    state.ShowResult(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"score 1/1", "score 2/2", "stars 1", "stars 0"}));
    EXPECT_EQ(state.CountContinue, 1);
    EXPECT_EQ(state.Result(), "lose");
    EXPECT_FALSE(state.BeforeFinishLine());
}

}  // namespace
}  // namespace nuxa
