/*
 * Fetches and shows the daily run, and starts its round. OnEnable wires the buttons once and calls
 * Refresh, which sends one cloud script call for the day's state and three leaderboard requests;
 * their answers may come in any order, and each good one redraws through FillBoard. Refresh
 * numbers its requests with asked, so answers to an older one are dropped. The online flag gates
 * the countdown, the board note and Play, and ShowOffline clears it. DailyEntryLabel is a separate
 * component that shares only Countdown and the static serverMissing flag with the screen.
 */
#include "game/menus/DailyUIScript.h"

#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/platform/Log.h"
#include "engine/render/Sprites.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/SoundManager.h"
#include "game/menus/ItemLeaderScript.h"
#include "game/menus/MainUIScript.h"
#include "game/menus/MenuParts.h"
#include "game/online/BackendLink.h"
#include "game/online/RankedRound.h"
#include "game/storage/MinePlayer.h"
#include "services/playfab/PlayFabClientAPI.h"

namespace nuxa {
namespace {

using namespace playfab;
using nlohmann::json;

constexpr const char* kStatistic = "Daily";
constexpr const char* kNeedsServer = "The daily run needs the server";

// Seconds since 1970 of a wire timestamp ("2026-12-31T18:30:00Z" or with milliseconds).
std::optional<double> Seconds(const std::string& stamp) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    double s = 0;
    // All six fields must be read, or the result is empty. Reading the seconds as a double accepts
    // "00" and "00.250" alike and stops at the Z; the suffix is not looked at, so the time is
    // taken as UTC.
    if (std::sscanf(stamp.c_str(), "%d-%d-%dT%d:%d:%lf", &y, &mo, &d, &h, &mi, &s) != 6) return std::nullopt;
    // Days from a civil date (proleptic Gregorian calendar).
    y -= mo <= 2;
    // The year is counted from March, which puts a leap day at its end, and the calendar repeats
    // every 400 years (146097 days). For 1970-01-01 y becomes 1969, era 4, yoe 369, doy 306 and
    // doe 135080; 584388 + 135080 - 719468 gives day 0.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const double days = double(era) * 146097 + doe - 719468;
    return days * 86400 + h * 3600 + mi * 60 + s;
}

// Position counts from 0, so a score of 1200 at position 0 reads "1200   #1". Null, which also
// stands in for an absent result, gives an empty string, and the callers choose their "not played"
// wording by that.
std::string Place(const json& result) {
    if (!result.is_object()) return {};
    return std::to_string(result.value("Score", 0)) + "   #" + std::to_string(result.value("Position", 0) + 1);
}

std::string OwnName() {
    return GameManager::Player ? GameManager::Player->NamePlayer : std::string();
}

}  // namespace

// Hours are not wrapped at a day: 3661 gives "01:01:01" and 86400 gives "24:00:00".
std::string DailyUIScript::Countdown(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

void DailyEntryLabel::Update() {
    if (!Label) return;
    std::string text;
    // Not signed in: the start-up found no server (or there is none in this run).
    if (BackendLink::OnDevice() || DailyUIScript::serverMissing || !PlayFabClientAPI::IsClientLoggedIn()) {
        text = "NEEDS THE SERVER";
    } else {
        // Unix time is a multiple of 86400 at each UTC midnight, so the remainder is the time
        // already gone today: a remainder of 86399 leaves "00:00:01".
        const int64_t now = static_cast<int64_t>(std::time(nullptr));
        text = "NEXT RUN IN " + DailyUIScript::Countdown(86400 - now % 86400);
    }
    if (Label->text != text) Label->text = text;
}

void DailyUIScript::OnEnable() {
    // OnEnable runs at each opening, so the flag keeps a second set of handlers from being added.
    // The handlers hold a Ref and test it, as a click may come when the screen is gone.
    if (!bound) {
        bound = true;
        Ref<DailyUIScript> self = this;
        MenuParts::OnClick(CloseButton, [self] {
            if (self) self->CloseUI();
        });
        MenuParts::OnClick(PlayButton, [self] {
            if (self) self->Play();
        });
        const std::pair<Ref<Button>*, Board> tabs[] = {
            {&TopTab, Board::Top}, {&AroundTab, Board::AroundMe}, {&FriendsTab, Board::Friends}};
        for (const auto& [tab, board] : tabs) {
            // The board is copied into the handler by name because the tabs array ends with this
            // call, and a structured binding cannot be captured directly in C++17.
            MenuParts::OnClick(*tab, [self, board = board] {
                SoundManager::PlayClick();
                if (self) self->ShowBoard(board);
            });
        }
    }
    if (MainUIScript::instance) MainUIScript::instance->EnableDisablePartical(false);
    Refresh();
}

void DailyUIScript::Update() {
    if (MenuParts::BackReleased()) {
        CloseUI();
        return;
    }
    // Until the day's answer has come there is no end time to count towards.
    if (!online || !CountdownText) return;
    const double left = nextDayAt - Time::realtimeExact;
    // Adding 0.999 before the cut to whole seconds rounds up: 0.4 s left still shows "00:00:01",
    // and zero appears only when the day is practically over.
    const std::string text = "NEXT RUN IN " + Countdown(static_cast<int64_t>(left + 0.999));
    if (CountdownText->text != text) CountdownText->text = text;
    // A new day: a new seed, board and attempt.
    if (left <= 0 && nextDayAt > 0) {
        // Cleared before asking again, so the frames that pass until the answer arrives do not
        // each start another Refresh.
        nextDayAt = 0;
        Refresh();
    }
}

void DailyUIScript::ShowOffline(const std::string& why) {
    // Must be false before FillBoard runs below, since FillBoard writes its own note while online
    // and would replace the emptied NoteText. The emptied lists make that same call remove the
    // rows left from an earlier answer.
    online = false;
    serverMissing = true;
    MenuParts::SetShown(Offline, true);
    MenuParts::SetShown(OnlinePart, false);
    if (OfflineText) OfflineText->text = why;
    MenuParts::SetShown(PlayButton.Get(), false);
    if (CountdownText) CountdownText->text = "";
    if (DayText) DayText->text = "";
    if (TodayText) TodayText->text = "";
    if (YesterdayText) YesterdayText->text = "";
    if (NoteText) NoteText->text = "";
    top.clear();
    around.clear();
    friends.clear();
    FillBoard();
}

void DailyUIScript::Refresh() {
    // Each callback keeps its own copy of this number and compares it with asked; reopening the
    // screen or a change of day raises asked, and whatever is still on its way is then ignored.
    const int ask = ++asked;
    if (BackendLink::OnDevice()) {
        ShowOffline(std::string(kNeedsServer) + ".\nThis game plays on its own backend.");
        return;
    }
    MenuParts::SetShown(Offline, false);
    MenuParts::SetShown(OnlinePart, true);
    if (NoteText) NoteText->text = "Loading the day's board...";
    Ref<DailyUIScript> self = this;
    // Serves both a failed request and an answer that arrives but holds no day, so the two end on
    // the same offline screen.
    auto offline = [self, ask](const PlayFabError& error) {
        if (!self || ask != self->asked) return;
        Log::Warning("ONLINE: the daily run is not offered: " + error.ErrorMessage);
        self->ShowOffline(std::string(kNeedsServer) + ".\nConnect to the internet and try again.");
    };
    ExecuteCloudScriptRequest request;
    request.FunctionName = "GetDailyRun";
    PlayFabClientAPI::ExecuteCloudScript(
        request,
        [self, ask, offline](const ExecuteCloudScriptResult& result) {
            if (!self || ask != self->asked) return;
            // Parsing without exceptions turns malformed text into a discarded value, which is not
            // an object, and an empty result is read as null; both fall into the branch below.
            const json day = json::parse(result.FunctionResult.empty() ? "null" : result.FunctionResult, nullptr, false);
            if (!day.is_object() || !day.contains("Day")) {
                PlayFabError error;
                error.ErrorMessage = result.ErrorMessage.empty() ? "this server has no daily run" : result.ErrorMessage;
                offline(error);
                return;
            }
            self->online = true;
            serverMissing = false;
            const auto now = Seconds(day.value("Now", std::string()));
            const auto next = Seconds(day.value("NextDayAt", std::string()));
            // Only the difference of the two server times is used, added to the local realtime
            // clock, so a wrong device date does not matter. With 18:30:00 now and midnight next,
            // that is 19800 seconds ahead. If either stamp is unreadable the value is 0, which
            // Update takes as no day change to wait for.
            self->nextDayAt = now && next ? Time::realtimeExact + (*next - *now) : 0;
            self->attemptUsed = day.value("AttemptUsed", false);
            if (self->DayText) self->DayText->text = "TODAY  " + day.value("Day", std::string());
            const std::string today = Place(day.value("Today", json()));
            if (self->TodayText) {
                self->TodayText->text = !today.empty()        ? "Your run today:  " + today
                                        : self->attemptUsed ? "Today's run is used: no score on the board yet"
                                                            : "Today's run is waiting: one try counts";
            }
            const std::string yesterday = Place(day.value("Yesterday", json()));
            if (self->YesterdayText)
                self->YesterdayText->text = "Yesterday:  " + (yesterday.empty() ? std::string("not played") : yesterday);
            if (Button* play = self->PlayButton.Get()) {
                // ShowOffline may have hidden the button on an earlier try, so a good answer has
                // to bring it back.
                MenuParts::SetShown(play, true);
                if (Text* label = play->gameObject().GetComponentInChildren<Text>(true))
                    label->text = self->attemptUsed ? "PRACTICE" : "PLAY TODAY'S RUN";
            }
            self->FillBoard();
        },
        offline);

    // Builds the success callback for one of the three lists, named by a member pointer. The inner
    // lambda is generic because the three requests answer with different result types that each
    // carry a Leaderboard.
    auto board = [self, ask](std::vector<PlayerLeaderboardEntry> DailyUIScript::*into) {
        return [self, ask, into](const auto& result) {
            if (!self || ask != self->asked) return;
            self.Get()->*into = result.Leaderboard;
            self->FillBoard();
        };
    };
    GetLeaderboardRequest topRequest;
    topRequest.StatisticName = kStatistic;
    topRequest.MaxResultsCount = 10;
    // A failed board request changes nothing on the screen; only the GetDailyRun answer decides
    // between online and offline.
    PlayFabClientAPI::GetLeaderboard(topRequest, board(&DailyUIScript::top), [](const PlayFabError&) {});
    GetLeaderboardAroundPlayerRequest aroundRequest;
    aroundRequest.StatisticName = kStatistic;
    aroundRequest.MaxResultsCount = 7;
    PlayFabClientAPI::GetLeaderboardAroundPlayer(aroundRequest, board(&DailyUIScript::around),
                                                 [](const PlayFabError&) {});
    GetFriendLeaderboardRequest friendRequest;
    friendRequest.StatisticName = kStatistic;
    friendRequest.MaxResultsCount = 10;
    PlayFabClientAPI::GetFriendLeaderboard(friendRequest, board(&DailyUIScript::friends), [](const PlayFabError&) {});
}

void DailyUIScript::ShowBoard(Board board) {
    shown = board;
    FillBoard();
}

void DailyUIScript::FillBoard() {
    const std::pair<Ref<Button>*, Board> tabs[] = {
        {&TopTab, Board::Top}, {&AroundTab, Board::AroundMe}, {&FriendsTab, Board::Friends}};
    for (const auto& [tab, board] : tabs) {
        if (Image* face = tab->Get() ? tab->Get()->GetComponent<Image>() : nullptr)
            face->sprite = Sprites::Get(board == shown ? "ButtonGreen" : "Button");
    }
    if (!Rows) return;
    // The children are copied to a vector of their own first, so destroying them cannot disturb
    // the list being walked.
    const std::vector<Transform*> children = Rows->transform().Children();
    for (Transform* child : children) Destroy(&child->gameObject());
    const auto& list = shown == Board::Top ? top : shown == Board::AroundMe ? around : friends;
    // A player without a score today is answered on its own with none: not a row.
    std::vector<PlayerLeaderboardEntry> rows;
    for (const auto& entry : list) {
        // All the conditions must hold: a lone entry with 500 points at position 0 is a real first
        // place and stays, and a zero among several entries stays too.
        if (!(shown == Board::AroundMe && list.size() == 1 && entry.StatValue == 0 && entry.Position == 0))
            rows.push_back(entry);
    }
    // While the day's answer is still out the loading text is left alone, even if a board has
    // already arrived.
    if (NoteText && online) {
        NoteText->text = !rows.empty()              ? ""
                         : shown == Board::Friends ? "No friend has played today's run yet"
                         : shown == Board::AroundMe ? "Play today's run to take your place"
                                                    : "No pilot has played today's run yet";
    }
    if (!RowPrefab) return;
    const std::string own = OwnName();
    for (const auto& entry : rows) {
        GameObject& object = Instantiate(RowPrefab, {}, {}, &Rows->gameObject());
        auto* row = object.GetComponent<ItemLeaderScript>();
        if (!row) continue;
        // A player without a display name is shown by up to four characters of the id: "A1B2C3D4"
        // becomes "Pilot A1B2".
        const std::string name = entry.DisplayName.empty()
                                     ? "Pilot " + entry.PlayFabId.substr(0, std::min<size_t>(4, entry.PlayFabId.size()))
                                     : entry.DisplayName;
        object.name = name;
        if (row->IdTxt) row->IdTxt->text = std::to_string(entry.Position + 1);
        if (row->PlayerNameTxt) row->PlayerNameTxt->text = name;
        if (row->ValueTxt) row->ValueTxt->text = std::to_string(entry.StatValue);
        // The player's own row is found by display name. Without the test for an empty own name, a
        // nameless player would match every nameless entry.
        if (row->BG && !own.empty() && entry.DisplayName == own) row->BG->sprite = Sprites::Get("Button");
        object.transform().localScale = {1, 1, 1};
    }
}

void DailyUIScript::Play() {
    SoundManager::PlayClick();
    GameManager* manager = GameManager::instance;
    if (!manager || !online) return;
    // The round is the server's: its seed, and whether it counts or is practice.
    const AppOptions& options = App::Options();
    // One round's answer on the round's screens: the last daily round's component goes.
    std::vector<RankedRound*> old;
    // The old rounds are collected first and destroyed in a second loop, so the component list is
    // not changed while it is being read.
    for (const auto& c : manager->gameObject().Components()) {
        if (auto* ranked = dynamic_cast<RankedRound*>(c.get()); ranked && c->IsAlive()) old.push_back(ranked);
    }
    for (RankedRound* ranked : old) Destroy(ranked);
    // Mode and scene are set only after the round has begun; on failure the player stays here on
    // the offline screen with the game mode untouched.
    if (!RankedRound::Begin(manager->gameObject(), options.backend, options.dataDir, "daily")) {
        ShowOffline(std::string(kNeedsServer) + ".\nConnect to the internet and try again.");
        return;
    }
    manager->GameMode = MetaData::GameMode::Endless;
    MenuParts::LoadScene(MetaData::ConstVariable::Scenes::GameSceane);
}

void DailyUIScript::CloseUI() {
    // Undoes the hiding of the menu's particles in OnEnable, so each way of closing the screen
    // should pass through here.
    if (MainUIScript::instance) MainUIScript::instance->EnableDisablePartical(true);
    gameObject().SetActive(false);
    if (MainUIScript::instance) MainUIScript::instance->ShowMain();
}

}  // namespace nuxa
