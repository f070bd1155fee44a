#pragma once
// What the rules of one round change: its phase, the score, the stars caught and the continues
// taken. A plain object, no component and no screen: the "InGame" scene makes one and hands it to
// the round controller, the spawner and the finish line, and the round controller to the star it
// places. Screens and labels listen to its events, which fire after each change.
#include <cstdint>
#include <string_view>

#include "engine/core/Event.h"
#include "game/play/RoundPhase.h"

namespace nuxa {

class RoundState {
public:
    RoundPhase Phase = RoundPhase::Ready;
    float Speed = 1;                   // the star's and the view's speed factor
    float MissionLenght = 0;           // the finish height (set when the round controller wakes)
    bool IsMissionWillFinish = false;  // the star is within the finish warning of the finish
    int32_t CountCrash = 0;            // crashes whose menu came up
    int32_t score = 0;           // traps passed (Endless) or spawned while playing (Mission)
    int32_t LogicStarCount = 0;  // friendly stars caught since the round (or the last restart line)
    int32_t CountContinue = 0;   // continues taken in this round
    int32_t Bestscore = 0;       // the best score the crash menu shows, worked out at a crash
    bool IsNewBest = false;      // this Endless round raised the player's best score

    Event<int32_t> ScoreChanged;  // the new score
    Event<int32_t> StarsChanged;  // the new star count
    Event<RoundPhase> PhaseChanged;

    // The round has begun: the first accepted input came (every phase after Ready).
    bool IsStarted() const { return Phase != RoundPhase::Ready; }
    // The view keeps rising until the star reaches a mission's finish line.
    bool BeforeFinishLine() const {
        return Phase != RoundPhase::Finishing && Phase != RoundPhase::Won && Phase != RoundPhase::Lost;
    }
    // "running", "crashed", "win" or "lose": the word the run summary prints.
    std::string_view Result() const { return ResultWord(Phase); }

    // The first accepted input begins the round; later ones change nothing.
    void Start();
    void AddScore(int32_t points);
    void ResetScore();
    void CollectStar();
    // Back to no stars (a restart line moved the finish further on).
    void ResetStars();
    void Crash();
    // A continue taken: counted, and a crashed round runs again. A result shown on the crash
    // menu (a scene without a result screen) leaves the star past the finish line.
    void Continue();
    // The star reached the finish line: the view stops; the result follows.
    void ReachFinishLine();
    void ShowResult(bool won);

private:
    void SetPhase(RoundPhase phase);
};

}  // namespace nuxa
