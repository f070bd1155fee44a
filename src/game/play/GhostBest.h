#pragma once
// Where the ghosts of a player's best rounds are kept: <data-dir>/ghosts/, per mode and level,
// the best round's record (NAME.round.txt, as the run recorded it, up to the end of that round)
// and its star's trail (NAME.trail, see GhostTrail). A round replaces them only by beating the
// kept one (Endless: a higher score; Mission: a win with more stars). Whether ghosts show is the
// plain preference "Ghosts" (1 or missing: shown; 0: off); whether Endless rounds also race the
// league leader's ghost, "GhostLeader" (1: raced; missing or 0: not). Main thread only.
#include <filesystem>
#include <optional>
#include <string>

#include "game/play/GhostTrail.h"

namespace nuxa {

class GhostBest {
public:
    static constexpr const char* kPrefsKey = "Ghosts";

    static constexpr const char* kLeaderPrefsKey = "GhostLeader";

    static bool Enabled();
    static void SetEnabled(bool on);
    static bool RaceLeader();
    static void SetRaceLeader(bool on);

    // The data folder ghosts are kept in (the run's; empty: none, nothing is kept).
    static std::filesystem::path DataDir();
    // Tests: a data folder in place of the run's.
    static inline std::filesystem::path dataDirForTests;

    // The name of a mode's ghost: "endless", "daily", or "mission-<level id>" (letters, digits
    // and "_" of the id) for `mode` "mission".
    static std::string Name(const std::string& mode, const std::string& levelId);
    // The kept trail of that name, or nullopt (missing, or logged as damaged).
    static std::optional<GhostTrail> Load(const std::string& name);
    // Keeps the trail and the round's record under that name; false (logged) when they could
    // not be written.
    static bool Keep(const std::string& name, const GhostTrail& trail, const std::string& recordText);
    // Removes every kept ghost (the player deleted their data).
    static void Forget();
    // The kept record's text (empty when there is none).
    static std::string Record(const std::string& name);
};

}  // namespace nuxa
