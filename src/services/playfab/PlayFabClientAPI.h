/*
 * Declares static methods that mirror the client instance's public methods one for one. Set a
 * default client first, then log in, so that the ticket kept by that instance goes with the later
 * calls. Replacing the default switches title id and session ticket together, because both live in
 * the instance.
 */
#pragma once
// Static-style access to one configured client, the way game code calls the backend:
//   PlayFabClientAPI::LoginWithCustomID(request, onResult, onError);
// The calls forward to the default instance (set by BackendHost::MakeDefault or SetDefault).
// Without one, the error callback receives ServiceUnavailable.
#include <memory>

#include "services/playfab/PlayFabClientInstanceAPI.h"

namespace nuxa::playfab {

class PlayFabClientAPI {
public:
    // Shares ownership of the client. An empty pointer clears the default, after which backend
    // calls fail with ServiceUnavailable.
    static void SetDefault(std::shared_ptr<PlayFabClientInstanceAPI> client);
    // Returns a copy that keeps the client alive for its holder; empty when none is set.
    static std::shared_ptr<PlayFabClientInstanceAPI> Default();

    // Empty both when no client is set and when the client has no title id.
    static std::string TitleId();
    static void SetTitleId(std::string titleId);
    // True while the default client holds a session ticket; the server is not asked whether it
    // still accepts it.
    static bool IsClientLoggedIn();
    static void ForgetAllCredentials();

    // The request is encoded before the call returns, so a temporary will do. An empty title id in
    // it is filled in from the client.
    static void LoginWithCustomID(const LoginWithCustomIDRequest& request,
                                  ResultCallback<LoginResult> onResult, ErrorCallback onError = {});
    static void GetTime(const GetTimeRequest& request, ResultCallback<GetTimeResult> onResult,
                        ErrorCallback onError = {});
    static void GetPlayerCombinedInfo(const GetPlayerCombinedInfoRequest& request,
                                      ResultCallback<GetPlayerCombinedInfoResult> onResult,
                                      ErrorCallback onError = {});
    static void UpdateUserData(const UpdateUserDataRequest& request,
                               ResultCallback<UpdateUserDataResult> onResult, ErrorCallback onError = {});
    static void UpdateUserTitleDisplayName(const UpdateUserTitleDisplayNameRequest& request,
                                           ResultCallback<UpdateUserTitleDisplayNameResult> onResult,
                                           ErrorCallback onError = {});
    static void GetPlayerStatistics(const GetPlayerStatisticsRequest& request,
                                    ResultCallback<GetPlayerStatisticsResult> onResult,
                                    ErrorCallback onError = {});
    static void UpdatePlayerStatistics(const UpdatePlayerStatisticsRequest& request,
                                       ResultCallback<UpdatePlayerStatisticsResult> onResult,
                                       ErrorCallback onError = {});
    static void GetLeaderboard(const GetLeaderboardRequest& request,
                               ResultCallback<GetLeaderboardResult> onResult, ErrorCallback onError = {});
    static void GetLeaderboardAroundPlayer(const GetLeaderboardAroundPlayerRequest& request,
                                           ResultCallback<GetLeaderboardAroundPlayerResult> onResult,
                                           ErrorCallback onError = {});
    // Answers with the same result type as GetLeaderboard, so one callback can serve both.
    static void GetFriendLeaderboard(const GetFriendLeaderboardRequest& request,
                                     ResultCallback<GetLeaderboardResult> onResult,
                                     ErrorCallback onError = {});
    static void ExecuteCloudScript(const ExecuteCloudScriptRequest& request,
                                   ResultCallback<ExecuteCloudScriptResult> onResult, ErrorCallback onError = {});
};

}  // namespace nuxa::playfab
