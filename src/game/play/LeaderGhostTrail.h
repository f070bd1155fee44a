#pragma once
// A board leader's round (its record, fetched by LeaderGhostRace) re-played into the ghost trail
// its star ran: headless, by this program in a child process of its own (a replay plays in a
// fresh folder and contacts no server). A record of another build cannot be re-played and gives
// no ghost; a page (no processes) gives none either.
//
// TrailOf blocks for the whole re-play (about a second for a few minutes of play): call it from a
// worker thread in a window.
#include <filesystem>
#include <optional>
#include <string>

#include "game/play/GhostTrail.h"

namespace nuxa {

class LeaderGhostTrail {
public:
    // The trail of a record's round (nullopt with `error`); `workDir` holds the files of the
    // re-play (removed after). Any thread; logs nothing.
    static std::optional<GhostTrail> TrailOf(const std::string& recordText,
                                             const std::filesystem::path& workDir, std::string& error);
};

}  // namespace nuxa
