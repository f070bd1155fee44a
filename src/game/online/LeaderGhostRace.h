#pragma once
// Racing a board's leader, its network part: the record of the board's top round comes from the
// backend (the server function GetLeaderGhost, compressed). Play re-plays it into the ghost
// trail (LeaderGhostTrail).
//
// Fetch blocks for the whole exchange: call it from a worker thread in a window.
#include <optional>
#include <string>

namespace nuxa {

class LeaderGhostRace {
public:
    // The board a mode's leader is on ("endless": "League", "daily": "Daily"), or "" for none.
    static std::string BoardOf(const std::string& mode);

    struct Leader {
        std::optional<std::string> record;  // the round's record; nullopt: `error` says why
        std::string name;                   // the leader's display name (may be empty)
        int64_t score = 0;
        size_t bytesFetched = 0;  // the function's answer, as it came
        std::string error;
    };
    // Where to sign in and as whom: read on the main thread, for a fetch on any thread.
    struct Account {
        std::string backendUrl, titleId, customId;
        static Account OfThisRun();
    };
    // Signs in and fetches the record of the leader's round of `statistic`. Any thread; logs
    // nothing.
    static Leader Fetch(const Account& account, const std::string& statistic);
};

}  // namespace nuxa
