/*
 * Holds the round's counters and phase, and announces changes through events. Phase changes go
 * through SetPhase, which drops repeats, while the score and star methods fire their event on each
 * call, even when the value stays the same.
 */
#include "game/play/RoundState.h"

namespace nuxa {

void RoundState::Start() {
    if (Phase == RoundPhase::Ready) SetPhase(RoundPhase::Playing);
}

void RoundState::AddScore(int32_t points) {
    score += points;
    ScoreChanged(score);
}

void RoundState::ResetScore() {
    score = 0;
    ScoreChanged(score);
}

void RoundState::CollectStar() {
    ++LogicStarCount;
    StarsChanged(LogicStarCount);
}

void RoundState::ResetStars() {
    LogicStarCount = 0;
    StarsChanged(LogicStarCount);
}

void RoundState::Crash() {
    SetPhase(RoundPhase::Crashed);
}

// The continue is counted in any phase; outside Crashed, Won and Lost the phase stays as it is.
void RoundState::Continue() {
    ++CountContinue;
    if (Phase == RoundPhase::Crashed) {
        SetPhase(RoundPhase::Playing);
    } else if (Phase == RoundPhase::Won || Phase == RoundPhase::Lost) {
        SetPhase(RoundPhase::Finishing);
    }
}

void RoundState::ReachFinishLine() {
    SetPhase(RoundPhase::Finishing);
}

void RoundState::ShowResult(bool won) {
    SetPhase(won ? RoundPhase::Won : RoundPhase::Lost);
}

void RoundState::SetPhase(RoundPhase phase) {
    if (Phase == phase) return;
    // Stored before the event fires, so listeners that read Phase see the new value.
    Phase = phase;
    PhaseChanged(Phase);
}

}  // namespace nuxa
