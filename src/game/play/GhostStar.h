#pragma once
// The ghosts of a round: faint stars that run the kept path of an earlier round (the player's
// best of this mode or level, and a board leader's when one is raced) on the live round's play
// clock, and the trail of the live star, kept as the new best when the round beats the old one.
//
// A ghost only reads the round: it has no collider, draws under the traps, touches no random
// generator and writes nothing the round reads, so a round plays the same with or without it.
// Ghosts stay off in the guided first mission (its stops would put them out of step) and in
// replays (nothing is kept there).
//
// One per round, on its own object, made once the round has placed its star; LateUpdate (step 8,
// after the star's move and the view's rise) samples the tick's state and places the ghosts.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/play/GhostTrail.h"
#include "game/play/RoundPhase.h"

namespace nuxa {

class IngameManagers;
class SpriteRenderer;

class GhostStar : public Component {
public:
    static inline GhostStar* Instance = nullptr;

    // Adds the ghost object to the round's scene; the component itself follows on the first tick.
    static void Build(IngameManagers& round);

    // The round it follows: the star's climb, the view's sideways moves and the score (set when
    // it is added).
    Ref<IngameManagers> Round;

    // Shows a trail as a ghost from now on (the best one is loaded at Start; a leader's comes
    // later). `gold`: a leader's colour, else the player's own.
    void Show(GhostTrail trail, bool gold);

    // Races the leader of `statistic` ("League", "Daily") of the run's separate backend: the
    // leader's ghost is fetched (by a worker in a window, at once headless) and joins on the
    // round's play clock when it comes. Endless rounds do it at Start for the League while the
    // player asks for it (GhostBest::RaceLeader); a mode with a board of its own calls it with
    // its board. Nothing in a replay, a check, or on the embedded backend (it ranks no rounds).
    void RaceLeader(const std::string& statistic);
    // How the race with a leader stands: "" (none), "fetching", "racing" or the reason there is
    // no leader's ghost.
    std::string RaceState() const { return raceState; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // This round's star so far, and its play clock.
    const GhostTrail& Live() const { return live; }
    double PlayTime() const { return playTime; }
    // How many ghosts run, and where the first stands (world units; tests).
    size_t Shown() const { return ghosts.size(); }
    Vec3 GhostAt(size_t i) const;

private:
    struct Ghost {
        GhostTrail trail;
        Ref<SpriteRenderer> sprite;
        Color tint;
    };
    void Sample(IngameManagers& round);
    void Place(IngameManagers& round);
    void KeepIfBest(IngameManagers& round);
    void DressGhost(Ghost& ghost);
    void WriteTrailForReplay();
    void TakeLeader();

    bool active = false;   // not the guided first mission
    bool keeping = false;  // this run keeps bests
    std::string name;      // of this mode or level, for the kept files
    int64_t keptScore = 0;
    GhostTrail live;
    double playTime = 0;
    std::optional<Vec3> lastStar;
    RoundPhase lastPhase = RoundPhase::Ready;
    std::vector<Ghost> ghosts;

    std::string raceState;
    struct Fetched {
        std::mutex mutex;
        bool done = false;
        std::optional<GhostTrail> trail;
        std::string name, error;
        int64_t score = 0;
        size_t bytes = 0;
    };
    std::shared_ptr<Fetched> fetched;
    bool trailWritten = false;
};

}  // namespace nuxa
