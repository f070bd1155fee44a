#pragma once
// The league: the backend player statistic "League" holding the best Endless score. Writes it
// when the best score changes, reads it back at sign-in so the device follows the backend, and
// fetches the lists the leaderboard screens show (the top 50, the player's own place, friends).
// Holds the last answers until new ones replace them; draws nothing.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "services/playfab/PlayFabModels.h"

namespace nuxa {

class ZelmoraAPILeaderBored : public Component {
public:
    static constexpr const char* kStatistic = "League";
    // Rounds played below full game speed are ranked here instead, by the backend alone.
    static constexpr const char* kAssistedStatistic = "LeagueAssisted";

    static inline ZelmoraAPILeaderBored* instance = nullptr;

    // Last top list (rank order, at most 50); empty before the first answer.
    playfab::GetLeaderboardResult Player;
    // Last answer for the player's own place: at most one entry, whose Position is the place.
    playfab::GetLeaderboardAroundPlayerResult Around;
    // Counts the answers that changed Player or Around: a table shown from older ones fills
    // itself again (a new name shows in the league at once).
    int Version = 0;
    // The same two answers for the assisted board, fetched only when the player asks for it;
    // their arrival also counts in Version.
    playfab::GetLeaderboardResult AssistedPlayer;
    playfab::GetLeaderboardAroundPlayerResult AssistedAround;
    // Last friends' list.
    std::vector<playfab::PlayerLeaderboardEntry> FriendLeaderboard;

    void Awake() override;
    void OnDestroy() override;

    // The player's new league value (decimal text): stored on the device, kept in the player
    // record and written to the league by the live component; a value that is not a whole number
    // is stored and logged, nothing more.
    static void UpdateLeague(const std::string& Value);
    // Writes `value` to the league (after reading the statistics); refreshes the lists when the
    // menu scene is active.
    void CreatePlayerStatisticDefinition(int value);
    void CreatePlayerStatisticDefinition();
    // Reads the league value into the player record and makes the device best score follow it.
    void getmyStatistics();
    // Top list, then (without waiting) the player's own place.
    void GetTopPlayerLeague();
    void GetPlayerAndNearByPlayer();
    // The assisted board's top list and the player's own place on it.
    void GetTopPlayerAssisted();
    void GetFriendLeague();

private:
    // One board's top list into `top`, then (without waiting) the player's place into `own`.
    void FetchBoard(const char* statistic, playfab::GetLeaderboardResult ZelmoraAPILeaderBored::*top,
                    playfab::GetLeaderboardAroundPlayerResult ZelmoraAPILeaderBored::*own);
    void FetchOwnPlace(const char* statistic, playfab::GetLeaderboardAroundPlayerResult ZelmoraAPILeaderBored::*own);
};

}  // namespace nuxa
