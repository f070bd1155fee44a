/*
 * Posts the player's league value to a PlayFab statistic and reads leaderboards back into the
 * component's own fields. A post with a value is a chain of read, write and, in the main scene, a
 * fresh read of the board. A board read is two independent requests, one for the top list and one
 * for the player's own place, and either answer raises Version once its list is stored. The league
 * value is also written to local storage and, when there is one, to the player object.
 */
#include "game/online/ZelmoraAPILeaderBored.h"

#include <charconv>

#include "engine/app/Engine.h"
#include "engine/platform/Log.h"
#include "game/core/GameManager.h"
#include "game/core/MetaData.h"
#include "game/storage/MinePlayer.h"
#include "game/storage/ScurityCore.h"
#include "services/playfab/PlayFabClientAPI.h"

namespace nuxa {

using namespace playfab;

namespace {

UpdatePlayerStatisticsRequest LeagueUpdate(int value) {
    UpdatePlayerStatisticsRequest request;
    request.Statistics.push_back({ZelmoraAPILeaderBored::kStatistic, value, std::nullopt});
    return request;
}

void LogError(const PlayFabError& error) {
    Log::Warning(error.ErrorMessage);
}

// Without a running engine the answer is false, so a late backend answer cannot trip over a
// missing scene.
bool InMainScene() {
    Engine* engine = Engine::CurrentOrNull();
    return engine && engine->Scenes().ActiveSceneName() == MetaData::ConstVariable::Scenes::MainScene;
}

}  // namespace

void ZelmoraAPILeaderBored::Awake() {
    instance = this;
}

void ZelmoraAPILeaderBored::OnDestroy() {
    // Clears the pointer only while it still names this component; if another one has woken since,
    // its registration stays.
    if (instance == this) instance = nullptr;
}

// The write is sent from the answer to the read, whose content is not used; if the read fails,
// nothing is posted. The board is fetched again only after the write has succeeded, so that the
// new value can show in it. The post does not need the component to be alive, but the refresh
// does, hence the test of self.
void ZelmoraAPILeaderBored::CreatePlayerStatisticDefinition(int value) {
    Ref<ZelmoraAPILeaderBored> self = this;
    PlayFabClientAPI::GetPlayerStatistics(
        GetPlayerStatisticsRequest{},
        [self, value](const GetPlayerStatisticsResult&) {
            PlayFabClientAPI::UpdatePlayerStatistics(
                LeagueUpdate(value),
                [self](const UpdatePlayerStatisticsResult&) {
                    Log::Info("Successfull update statsics");
                    if (self && InMainScene()) self->GetTopPlayerLeague();
                },
                LogError);
        },
        LogError);
}

// Posts the fixed value 1 without reading first. The handlers capture nothing, so the answer may
// come after the component is gone.
void ZelmoraAPILeaderBored::CreatePlayerStatisticDefinition() {
    PlayFabClientAPI::UpdatePlayerStatistics(
        LeagueUpdate(1),
        [](const UpdatePlayerStatisticsResult&) { Log::Info("Successfull update statsics"); }, LogError);
}

void ZelmoraAPILeaderBored::getmyStatistics() {
    PlayFabClientAPI::GetPlayerStatistics(
        GetPlayerStatisticsRequest{},
        [](const GetPlayerStatisticsResult& result) {
            // An account with no statistics yet counts as 0, which also keeps front() from being
            // called on an empty list.
            const int32_t league = result.Statistics.empty() ? 0 : result.Statistics.front().Value;
            GameManager::Scurity.Writing(MetaData::ConstVariable::PlayFabPlayer::LegaResult,
                                         std::to_string(league));
            // Storage has been written by now, so the value is kept even when no player object
            // exists.
            if (!GameManager::Player) return;
            GameManager::Player->LegaResult = league;
            GameManager::Player->UpdateBestScoreWithoutLeague(league);
        },
        LogError);
}

void ZelmoraAPILeaderBored::GetTopPlayerLeague() {
    FetchBoard(kStatistic, &ZelmoraAPILeaderBored::Player, &ZelmoraAPILeaderBored::Around);
}

void ZelmoraAPILeaderBored::GetPlayerAndNearByPlayer() {
    FetchOwnPlace(kStatistic, &ZelmoraAPILeaderBored::Around);
}

void ZelmoraAPILeaderBored::GetTopPlayerAssisted() {
    FetchBoard(kAssistedStatistic, &ZelmoraAPILeaderBored::AssistedPlayer, &ZelmoraAPILeaderBored::AssistedAround);
}

// The member pointers choose which pair of fields the answers fill, so the league and the assisted
// board share this code. The two answers may come in either order, and a full refresh raises
// Version twice.
void ZelmoraAPILeaderBored::FetchBoard(const char* statistic, playfab::GetLeaderboardResult ZelmoraAPILeaderBored::*top,
                                       playfab::GetLeaderboardAroundPlayerResult ZelmoraAPILeaderBored::*own) {
    GetLeaderboardRequest request;
    request.StatisticName = statistic;
    request.StartPosition = 0;
    request.MaxResultsCount = 50;
    Ref<ZelmoraAPILeaderBored> self = this;
    // No error action (the client logs it): a failed read leaves the last list in place.
    PlayFabClientAPI::GetLeaderboard(request,
                                     [self, top](const GetLeaderboardResult& result) {
                                         if (!self) return;
                                         self.Get()->*top = result;
                                         // Raised after the list is assigned, so a reader that
                                         // sees a new Version also finds the new list.
                                         ++self->Version;
                                     },
                                     {});
    FetchOwnPlace(statistic, own);
}

void ZelmoraAPILeaderBored::FetchOwnPlace(const char* statistic,
                                          playfab::GetLeaderboardAroundPlayerResult ZelmoraAPILeaderBored::*own) {
    GetLeaderboardAroundPlayerRequest request;
    request.StatisticName = statistic;
    // With one result, the list around the player is the player's own entry alone.
    request.MaxResultsCount = 1;
    Ref<ZelmoraAPILeaderBored> self = this;
    PlayFabClientAPI::GetLeaderboardAroundPlayer(request,
                                                 [self, own](const GetLeaderboardAroundPlayerResult& result) {
                                                     if (!self) return;
                                                     self.Get()->*own = result;
                                                     ++self->Version;
                                                 },
                                                 {});
}

void ZelmoraAPILeaderBored::GetFriendLeague() {
    GetFriendLeaderboardRequest request;
    request.StatisticName = kStatistic;
    request.StartPosition = 0;
    request.MaxResultsCount = 10;
    request.IncludeFacebookFriends = true;
    request.IncludeSteamFriends = true;
    Ref<ZelmoraAPILeaderBored> self = this;
    PlayFabClientAPI::GetFriendLeaderboard(
        request,
        [self](const GetLeaderboardResult& result) {
            // The list is replaced only on success; after a failure the former one stays.
            if (self) self->FriendLeaderboard = result.Leaderboard;
        },
        [](const PlayFabError&) { Log::Warning("Error with league friends"); });
}

void ZelmoraAPILeaderBored::UpdateLeague(const std::string& Value) {
    GameManager::Scurity.Writing(MetaData::ConstVariable::PlayFabPlayer::LegaResult, Value);
    int32_t value = 0;
    auto [end, error] = std::from_chars(Value.data(), Value.data() + Value.size(), value);
    // The whole text must be one number that fits 32 bits. For "12a" the parse gives 12 but stops
    // at the "a", so end falls short and the value is refused; "99999999999" fails with a range
    // error. A refused value reaches neither the player object nor the backend.
    if (Value.empty() || error != std::errc() || end != Value.data() + Value.size()) {
        Log::Warning("ONLINE: a league value that is not a whole number: " + Value);
        return;
    }
    if (GameManager::Player) GameManager::Player->LegaResult = value;
    // With no live component the value stays local and nothing is posted.
    if (instance) instance->CreatePlayerStatisticDefinition(value);
}

}  // namespace nuxa
