#pragma once
// The backend's client: the eleven Client API calls the game makes, over any transport. It keeps
// the title id and, after a successful login, the session ticket that later calls send.
//
// Every call takes a result callback and an error callback; exactly one of them runs, on the
// main thread (posted with MainThreadQueue::Post, so it runs when the frame drains the queue),
// and never before the call has returned. Transport failures (timeout, refused connection, an
// answer that is not JSON) arrive as errors like the service's own. Without an error callback
// the error is logged. Calls may be made from any thread; the game makes them on the main one.
#include <functional>
#include <memory>
#include <string>

#include "services/playfab/PlayFabError.h"
#include "services/playfab/PlayFabModels.h"
#include "services/playfab/PlayFabTransport.h"

namespace nuxa::playfab {

template <typename Result>
using ResultCallback = std::function<void(const Result&)>;
using ErrorCallback = std::function<void(const PlayFabError&)>;

// Posts a failed call's error to the main thread: to onError, or to the log without one. Both
// front doors (this client and PlayFabClientAPI) answer their failures through it.
void DeliverError(const char* operation, const PlayFabError& error, const ErrorCallback& onError);

class PlayFabClientInstanceAPI {
public:
    PlayFabClientInstanceAPI(std::shared_ptr<PlayFabTransport> transport, std::string titleId = "");

    std::string TitleId() const;
    void SetTitleId(std::string titleId);
    bool IsClientLoggedIn() const;
    // Forgets the session ticket; later calls are anonymous until the next login.
    void ForgetAllCredentials();

    void LoginWithCustomID(const LoginWithCustomIDRequest& request, ResultCallback<LoginResult> onResult,
                           ErrorCallback onError = {});
    void GetTime(const GetTimeRequest& request, ResultCallback<GetTimeResult> onResult,
                 ErrorCallback onError = {});
    void GetPlayerCombinedInfo(const GetPlayerCombinedInfoRequest& request,
                               ResultCallback<GetPlayerCombinedInfoResult> onResult,
                               ErrorCallback onError = {});
    void UpdateUserData(const UpdateUserDataRequest& request, ResultCallback<UpdateUserDataResult> onResult,
                        ErrorCallback onError = {});
    void UpdateUserTitleDisplayName(const UpdateUserTitleDisplayNameRequest& request,
                                    ResultCallback<UpdateUserTitleDisplayNameResult> onResult,
                                    ErrorCallback onError = {});
    void GetPlayerStatistics(const GetPlayerStatisticsRequest& request,
                             ResultCallback<GetPlayerStatisticsResult> onResult, ErrorCallback onError = {});
    void UpdatePlayerStatistics(const UpdatePlayerStatisticsRequest& request,
                                ResultCallback<UpdatePlayerStatisticsResult> onResult,
                                ErrorCallback onError = {});
    void GetLeaderboard(const GetLeaderboardRequest& request, ResultCallback<GetLeaderboardResult> onResult,
                        ErrorCallback onError = {});
    void GetLeaderboardAroundPlayer(const GetLeaderboardAroundPlayerRequest& request,
                                    ResultCallback<GetLeaderboardAroundPlayerResult> onResult,
                                    ErrorCallback onError = {});
    void GetFriendLeaderboard(const GetFriendLeaderboardRequest& request,
                              ResultCallback<GetLeaderboardResult> onResult, ErrorCallback onError = {});

    void ExecuteCloudScript(const ExecuteCloudScriptRequest& request,
                            ResultCallback<ExecuteCloudScriptResult> onResult, ErrorCallback onError = {});

    struct State;  // shared with requests in flight, which may outlive the client

private:
    template <typename Result, typename Request>
    void Call(const char* operation, const Request& request, ResultCallback<Result> onResult,
              ErrorCallback onError, bool ordered);

    std::shared_ptr<State> state;
    std::shared_ptr<PlayFabTransport> transport;
};

}  // namespace nuxa::playfab
