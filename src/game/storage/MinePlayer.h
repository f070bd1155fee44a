#pragma once
// The signed-in player's record: name, country, Endless scores, league result and mission
// points. GameManager::Player holds the only one. The update operations write each value through
// the protected store (decimal text) so it survives a restart; the best-score update also
// reports the value to the backend's league.
#include <cstdint>
#include <functional>
#include <string>

namespace nuxa {

class MinePlayer {
public:
    std::string OneSign;     // reserved
    std::string NamePlayer;  // backend display name
    std::string Contry;      // profile country code ("TR" when the profile has none)
    std::string Grops;       // reserved
    int32_t BestScore = 0;
    int32_t CurrentScore = 0;
    int32_t LegaResult = 0;  // the player's value in the league statistic
    int32_t Point = 0;       // total mission points

    void UpdateBestScoreWithoutLeague(int Value);
    void UpdateBestScore(int Value);
    // Sends Value to the league (without waiting), then keeps it as the league result.
    void UpdateLeaderBoard(int Value);
    void UpdateCurrentScore(int Value);
    // Read the stored scores. A stored score that is not a decimal number throws
    // std::invalid_argument (the caller logs it).
    void GetCurrentScore();
    void GetBestScore();
    // Clears the record in memory; nothing is written.
    void RestData();
};

}  // namespace nuxa
