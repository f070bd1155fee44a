/*
 * Turns each typed call into a JSON request, hands it to the transport and brings the answer back
 * to the main thread. The public methods only pick the operation name, the result type and whether
 * the request is ordered; Call does the rest, and LoginWithCustomID fills in the title id first.
 * The completion passed to the transport sorts the answer into a transport failure, an error from
 * the service or a decoded result. Title id and session ticket sit in a shared State behind one
 * mutex, since callers and transport threads both reach them.
 */
#include "services/playfab/PlayFabClientInstanceAPI.h"

#include <mutex>

#include "engine/app/MainThreadQueue.h"
#include "engine/platform/Log.h"
#include "services/playfab/PlayFabJson.h"

namespace nuxa::playfab {

// Held by shared pointer so that a completion can store a login's ticket without touching the
// client object.
struct PlayFabClientInstanceAPI::State {
    mutable std::mutex mutex;
    std::string titleId;
    std::string sessionTicket;
};

namespace {

// Gives a transport failure the shape of a service error. HttpCode keeps its default 0, as there
// is no HTTP answer to take it from.
PlayFabError TransportError(const TransportResponse& response) {
    PlayFabError error;
    switch (response.failure) {
        case TransportFailure::HostnameNotFound:
            error.ErrorCode = static_cast<int>(PlayFabErrorCode::HostnameNotFound);
            error.ErrorName = "HostnameNotFound";
            break;
        case TransportFailure::ConnectionTimeout:
            error.ErrorCode = static_cast<int>(PlayFabErrorCode::ConnectionTimeout);
            error.ErrorName = "ConnectionTimeout";
            break;
        case TransportFailure::ConnectionRefused:
            error.ErrorCode = static_cast<int>(PlayFabErrorCode::ConnectionRefused);
            error.ErrorName = "ConnectionRefused";
            break;
        // A failure kind without a case of its own is reported as SocketError.
        default:
            error.ErrorCode = static_cast<int>(PlayFabErrorCode::SocketError);
            error.ErrorName = "SocketError";
            break;
    }
    error.ErrorMessage = "Failed to reach the backend: " + response.failureText;
    return error;
}

}  // namespace

void DeliverError(const char* operation, const PlayFabError& error, const ErrorCallback& onError) {
    // The error and callback are copied, but operation is captured as a bare pointer, so it must
    // be a string literal or otherwise outlive the queued task.
    MainThreadQueue::Post([operation, error, onError] {
        if (onError) {
            onError(error);
        } else {
            Log::Warning(std::string("PLAYFAB: ") + operation + " failed: " + error.GenerateErrorReport());
        }
    });
}

PlayFabClientInstanceAPI::PlayFabClientInstanceAPI(std::shared_ptr<PlayFabTransport> transport,
                                                   std::string titleId)
    : state(std::make_shared<State>()), transport(std::move(transport)) {
    state->titleId = std::move(titleId);
}

std::string PlayFabClientInstanceAPI::TitleId() const {
    std::lock_guard lock(state->mutex);
    return state->titleId;
}

void PlayFabClientInstanceAPI::SetTitleId(std::string titleId) {
    std::lock_guard lock(state->mutex);
    state->titleId = std::move(titleId);
}

bool PlayFabClientInstanceAPI::IsClientLoggedIn() const {
    std::lock_guard lock(state->mutex);
    return !state->sessionTicket.empty();
}

void PlayFabClientInstanceAPI::ForgetAllCredentials() {
    std::lock_guard lock(state->mutex);
    state->sessionTicket.clear();
}

// Encodes the request and takes the ticket on the caller's thread, then leaves decoding to the
// completion, on whatever thread the transport runs it. Pass ordered as true for calls that change
// something on the server, so that a transport with several workers keeps them in the order sent.
template <typename Result, typename Request>
void PlayFabClientInstanceAPI::Call(const char* operation, const Request& request,
                                    ResultCallback<Result> onResult, ErrorCallback onError, bool ordered) {
    TransportRequest outgoing{operation, EncodeRequest(request), "", ordered};
    {
        // The lock ends with this block, before Send, so a completion run at once could take it
        // again without deadlock. The request keeps the ticket of this moment: a later login or
        // ForgetAllCredentials does not change it.
        std::lock_guard lock(state->mutex);
        outgoing.sessionTicket = state->sessionTicket;
    }
    // Captures the state and not the client itself, because the answer may come after the client
    // is gone.
    transport->Send(std::move(outgoing), [operation, state = state, onResult = std::move(onResult),
                                          onError = std::move(onError)](TransportResponse response) {
        if (response.failure != TransportFailure::None) {
            DeliverError(operation, TransportError(response), onError);
            return;
        }
        Result result;
        PlayFabError error;
        // Covers both the service's error envelopes and answers that cannot be read; either way
        // result is not used.
        if (!DecodeResponse(response.body, response.httpStatus, result, error)) {
            DeliverError(operation, error, onError);
            return;
        }
        // Resolved at compile time, so other result types need no SessionTicket member.
        if constexpr (std::is_same_v<Result, LoginResult>) {
            // Kept before the callback is posted, so calls made from it carry the new ticket.
            std::lock_guard lock(state->mutex);
            state->sessionTicket = result.SessionTicket;
        }
        // Moves result, so the ticket has to be copied out above first. An empty onResult is
        // allowed and simply ends the call.
        MainThreadQueue::Post([onResult, result = std::move(result)] {
            if (onResult) onResult(result);
        });
    });
}

void PlayFabClientInstanceAPI::LoginWithCustomID(const LoginWithCustomIDRequest& request,
                                                 ResultCallback<LoginResult> onResult,
                                                 ErrorCallback onError) {
    // The caller's request is const, so the title id is filled into a copy; one already set in the
    // request wins over the client's.
    LoginWithCustomIDRequest filled = request;
    if (filled.TitleId.empty()) filled.TitleId = TitleId();
    // Fails without using the transport, but still through the posted callback, so callers see the
    // same timing as for other failures.
    if (filled.TitleId.empty()) {
        PlayFabError error;
        error.ErrorCode = static_cast<int>(PlayFabErrorCode::InvalidTitleId);
        error.ErrorName = "InvalidTitleId";
        error.ErrorMessage = "The client has no title id: set one before logging in";
        DeliverError("LoginWithCustomID", error, onError);
        return;
    }
    // Ordered, so that a login and the writes issued after it are sent in turn. Those writes still
    // carry the old ticket until the login's answer has arrived.
    Call<LoginResult>("LoginWithCustomID", filled, std::move(onResult), std::move(onError), true);
}

// Sent unordered, like the other reads, so it may overtake an earlier write; start it from that
// write's callback where order matters.
void PlayFabClientInstanceAPI::GetTime(const GetTimeRequest& request, ResultCallback<GetTimeResult> onResult,
                                       ErrorCallback onError) {
    Call<GetTimeResult>("GetTime", request, std::move(onResult), std::move(onError), false);
}

void PlayFabClientInstanceAPI::GetPlayerCombinedInfo(const GetPlayerCombinedInfoRequest& request,
                                                     ResultCallback<GetPlayerCombinedInfoResult> onResult,
                                                     ErrorCallback onError) {
    Call<GetPlayerCombinedInfoResult>("GetPlayerCombinedInfo", request, std::move(onResult),
                                      std::move(onError), false);
}

void PlayFabClientInstanceAPI::UpdateUserData(const UpdateUserDataRequest& request,
                                              ResultCallback<UpdateUserDataResult> onResult,
                                              ErrorCallback onError) {
    Call<UpdateUserDataResult>("UpdateUserData", request, std::move(onResult), std::move(onError), true);
}

void PlayFabClientInstanceAPI::UpdateUserTitleDisplayName(
    const UpdateUserTitleDisplayNameRequest& request,
    ResultCallback<UpdateUserTitleDisplayNameResult> onResult, ErrorCallback onError) {
    Call<UpdateUserTitleDisplayNameResult>("UpdateUserTitleDisplayName", request, std::move(onResult),
                                           std::move(onError), true);
}

void PlayFabClientInstanceAPI::GetPlayerStatistics(const GetPlayerStatisticsRequest& request,
                                                   ResultCallback<GetPlayerStatisticsResult> onResult,
                                                   ErrorCallback onError) {
    Call<GetPlayerStatisticsResult>("GetPlayerStatistics", request, std::move(onResult), std::move(onError),
                                    false);
}

void PlayFabClientInstanceAPI::UpdatePlayerStatistics(const UpdatePlayerStatisticsRequest& request,
                                                      ResultCallback<UpdatePlayerStatisticsResult> onResult,
                                                      ErrorCallback onError) {
    Call<UpdatePlayerStatisticsResult>("UpdatePlayerStatistics", request, std::move(onResult),
                                       std::move(onError), true);
}

void PlayFabClientInstanceAPI::GetLeaderboard(const GetLeaderboardRequest& request,
                                              ResultCallback<GetLeaderboardResult> onResult,
                                              ErrorCallback onError) {
    Call<GetLeaderboardResult>("GetLeaderboard", request, std::move(onResult), std::move(onError), false);
}

void PlayFabClientInstanceAPI::GetLeaderboardAroundPlayer(
    const GetLeaderboardAroundPlayerRequest& request,
    ResultCallback<GetLeaderboardAroundPlayerResult> onResult, ErrorCallback onError) {
    Call<GetLeaderboardAroundPlayerResult>("GetLeaderboardAroundPlayer", request, std::move(onResult),
                                           std::move(onError), false);
}

void PlayFabClientInstanceAPI::GetFriendLeaderboard(const GetFriendLeaderboardRequest& request,
                                                    ResultCallback<GetLeaderboardResult> onResult,
                                                    ErrorCallback onError) {
    Call<GetLeaderboardResult>("GetFriendLeaderboard", request, std::move(onResult), std::move(onError),
                               false);
}

// Ordered like the writes, since a script may change player data.
void PlayFabClientInstanceAPI::ExecuteCloudScript(const ExecuteCloudScriptRequest& request,
                                                  ResultCallback<ExecuteCloudScriptResult> onResult,
                                                  ErrorCallback onError) {
    Call<ExecuteCloudScriptResult>("ExecuteCloudScript", request, std::move(onResult), std::move(onError), true);
}

}  // namespace nuxa::playfab
