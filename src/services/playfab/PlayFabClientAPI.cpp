/*
 * Holds the process-wide default client and forwards the static calls to it. Each entry point
 * takes its own shared pointer through Default(), so the client it uses stays alive until the call
 * returns even if another thread swaps the default meanwhile. The mutex covers only the pointer
 * and is released before the client is called. With no client, a backend call fails through
 * NotConfigured, while the title and login helpers fall back to empty, false or no effect.
 */
#include "services/playfab/PlayFabClientAPI.h"

#include <mutex>

namespace nuxa::playfab {
namespace {

// Function-local statics are built on first use, so a static initializer in another source file
// may already call SetDefault.
std::mutex& DefaultMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<PlayFabClientInstanceAPI>& DefaultClient() {
    static std::shared_ptr<PlayFabClientInstanceAPI> client;
    return client;
}

// Goes through DeliverError, so the error is posted, not run inside the call, and is logged when
// onError is empty.
void NotConfigured(const char* operation, ErrorCallback onError) {
    PlayFabError error;
    error.ErrorCode = static_cast<int>(PlayFabErrorCode::ServiceUnavailable);
    error.ErrorName = "ServiceUnavailable";
    error.ErrorMessage = "No backend client is configured";
    DeliverError(operation, error, onError);
}

}  // namespace

void PlayFabClientAPI::SetDefault(std::shared_ptr<PlayFabClientInstanceAPI> client) {
    std::lock_guard lock(DefaultMutex());
    DefaultClient() = std::move(client);
}

std::shared_ptr<PlayFabClientInstanceAPI> PlayFabClientAPI::Default() {
    std::lock_guard lock(DefaultMutex());
    return DefaultClient();
}

std::string PlayFabClientAPI::TitleId() {
    auto client = Default();
    return client ? client->TitleId() : std::string();
}

// Without a client the title id is dropped; a client set later does not receive it.
void PlayFabClientAPI::SetTitleId(std::string titleId) {
    if (auto client = Default()) client->SetTitleId(std::move(titleId));
}

bool PlayFabClientAPI::IsClientLoggedIn() {
    auto client = Default();
    return client && client->IsClientLoggedIn();
}

void PlayFabClientAPI::ForgetAllCredentials() {
    if (auto client = Default()) client->ForgetAllCredentials();
}

// Expands to one static method per operation; #Operation turns the name into the literal that
// NotConfigured passes on. The failing branch drops onResult, so only the error callback can run.
#define NUXA_FORWARD(Operation, Request, Result)                                              \
    void PlayFabClientAPI::Operation(const Request& request, ResultCallback<Result> onResult, \
                                     ErrorCallback onError) {                                 \
        if (auto client = Default()) {                                                        \
            client->Operation(request, std::move(onResult), std::move(onError));              \
        } else {                                                                              \
            NotConfigured(#Operation, std::move(onError));                                    \
        }                                                                                     \
    }
NUXA_FORWARD(LoginWithCustomID, LoginWithCustomIDRequest, LoginResult)
NUXA_FORWARD(GetTime, GetTimeRequest, GetTimeResult)
NUXA_FORWARD(GetPlayerCombinedInfo, GetPlayerCombinedInfoRequest, GetPlayerCombinedInfoResult)
NUXA_FORWARD(UpdateUserData, UpdateUserDataRequest, UpdateUserDataResult)
NUXA_FORWARD(UpdateUserTitleDisplayName, UpdateUserTitleDisplayNameRequest, UpdateUserTitleDisplayNameResult)
NUXA_FORWARD(GetPlayerStatistics, GetPlayerStatisticsRequest, GetPlayerStatisticsResult)
NUXA_FORWARD(UpdatePlayerStatistics, UpdatePlayerStatisticsRequest, UpdatePlayerStatisticsResult)
NUXA_FORWARD(GetLeaderboard, GetLeaderboardRequest, GetLeaderboardResult)
NUXA_FORWARD(GetLeaderboardAroundPlayer, GetLeaderboardAroundPlayerRequest, GetLeaderboardAroundPlayerResult)
NUXA_FORWARD(GetFriendLeaderboard, GetFriendLeaderboardRequest, GetLeaderboardResult)
NUXA_FORWARD(ExecuteCloudScript, ExecuteCloudScriptRequest, ExecuteCloudScriptResult)
#undef NUXA_FORWARD

}  // namespace nuxa::playfab
