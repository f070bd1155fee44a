#pragma once
// Racing a board's leader: the record of the board's top round comes from the backend
// (the server function GetLeaderGhost, compressed), is re-played headless by this program in a
// child process of its own (a replay plays in a fresh folder and contacts no server), and the
// path its star ran comes back as a ghost trail. A record of another build cannot be re-played
// and gives no ghost; a page (no processes) gives none either.
//
// Fetch blocks for the whole exchange and re-play (about a second for a few minutes of play):
// call it from a worker thread in a window.
#include <filesystem>
#include <optional>
#include <string>

#include "game/play/GhostTrail.h"

namespace nuxa {

class LeaderGhostRace {
public:
    // The board a mode's leader is on ("endless": "League", "daily": "Daily"), or "" for none.
    static std::string BoardOf(const std::string& mode);

    struct Leader {
        std::optional<GhostTrail> trail;  // nullopt: `error` says why there is none
        std::string name;                 // the leader's display name (may be empty)
        int64_t score = 0;
        size_t bytesFetched = 0;  // the function's answer, as it came
        std::string error;
    };
    // Where to sign in and as whom: read on the main thread, for a fetch on any thread.
    struct Account {
        std::string backendUrl, titleId, customId;
        static Account OfThisRun();
    };
    // Signs in, fetches the leader's round of `statistic` and re-plays it into a trail;
    // `workDir` holds the files of the re-play (removed after). Any thread; logs nothing.
    static Leader Fetch(const Account& account, const std::string& statistic,
                        const std::filesystem::path& workDir);
    // The trail of a record's round, re-played by this program (nullopt with `error`).
    static std::optional<GhostTrail> TrailOf(const std::string& recordText,
                                             const std::filesystem::path& workDir, std::string& error);
};

}  // namespace nuxa
