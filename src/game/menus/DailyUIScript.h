#pragma once
// The daily run's screen: the countdown to the next UTC day (by the server's clock), whether
// today's round is used, today's and yesterday's result, the day's board (top, around the player,
// friends) and the button that plays the day's round. The day's seed and board live on a
// separate server only: on the embedded backend, or when the server does not answer, the screen
// says the daily run needs it. Shown alone (the main panel is hidden); the back key closes it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "services/playfab/PlayFabModels.h"

namespace nuxa {

class Button;
class Text;
class ItemLeaderScript;
class RectTransform;

class DailyUIScript : public Component {
public:
    enum class Board { Top, AroundMe, Friends };

    Ref<Button> CloseButton;
    Ref<Button> PlayButton;
    Ref<Button> TopTab, AroundTab, FriendsTab;
    Ref<Text> CountdownText;
    Ref<Text> DayText;
    Ref<Text> TodayText;
    Ref<Text> YesterdayText;
    Ref<Text> NoteText;      // over the board: loading, empty, or why the daily run is not offered
    Ref<GameObject> OnlinePart;  // the day's card, the tabs and the board
    Ref<GameObject> Offline;     // shown instead of them and the button when there is no server
    Ref<Text> OfflineText;
    Ref<RectTransform> Rows;
    Prefab RowPrefab;  // one board row (an object with an ItemLeaderScript)

    void OnEnable() override;
    void Update() override;

    void ShowBoard(Board board);
    void CloseUI();
    // Starts the day's round: asks the server for it, then plays it.
    void Play();

    // "05:12:33" for a count of seconds (0 and below: "00:00:00").
    static std::string Countdown(int64_t seconds);
    // Set when the last look for the daily run found no server to play it on.
    static inline bool serverMissing = false;

private:
    void Refresh();
    void ShowOffline(const std::string& why);
    void FillBoard();
    bool bound = false;
    Board shown = Board::Top;
    std::vector<playfab::PlayerLeaderboardEntry> top, around, friends;
    bool online = false;
    bool attemptUsed = false;
    double nextDayAt = 0;  // realtime seconds at which the server's next day begins
    int asked = 0;         // answers that count are those of the latest Refresh
};

// The menu's entry to the daily run: the time until the next UTC day by this device's clock, or
// that the run needs the server (the embedded backend, no sign-in, or no answer on the screen).
class DailyEntryLabel : public Component {
public:
    Ref<Text> Label;
    void Update() override;
};

}  // namespace nuxa
