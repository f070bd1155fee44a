#pragma once
// The ad network's answers as a round's record holds them. A recorded run notes each answer in
// the tick it reached the game: "load filled UNIT", "load nofill UNIT" (UNIT: the ad unit or
// placement loaded), "shown", "reward" (the video ran to its end), "closed watched" and
// "closed early". A round recorded apart from the run it was played in begins with "loaded
// UNIT" for each video loaded before it: until a video is shown, every load of that unit fills. A replay of a record that holds them takes
// the answers from there instead of from the network, so the round plays the same whatever
// network (fill rate, video length, timing) played it. A record made before they were noted
// replays with the local network, as it was played.
#include <optional>
#include <string>
#include <string_view>

namespace nuxa::ads {

class AdOutcomes {
public:
    static constexpr std::string_view kService = "ad";

    // Whether this run is a replay whose record holds the ad network's answers.
    static bool FromRecord();
    // Notes an answer in the run's record (nothing when no run is recorded).
    static void Note(std::string_view what);

    // A replay's recorded answer to a load of `unit` due by this tick, the oldest first (taken):
    // true for a fill; nothing when none is due.
    static std::optional<bool> TakeLoad(std::string_view unit);
    // A video began (ends what "loaded" answers).
    static void Shown();
    // Whether a recorded reward is due by this tick (taken).
    static bool TakeReward();
    // Whether a recorded reward is due by this tick, not taken.
    static bool RewardDue();

    // The record does not fit the round it replays: the first such reason goes to the run's
    // summary, which a check rejects the record for.
    static void Fault(const std::string& why);
};

}  // namespace nuxa::ads
