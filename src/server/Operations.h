#pragma once
// The Client API operations, each reading its request and producing its result data or an
// error. Called by ClientApi after routing and the session check. Server-internal.
#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>

#include "server/ApiError.h"
#include "server/BackendStore.h"
#include "server/RequestReader.h"

namespace nuxa::server {

struct ServerOptions;
class WriteLimiter;

struct OperationContext {
    BackendStore& store;
    const ServerOptions& options;
    int64_t nowMs = 0;                                // wall time, for what is stored
    std::chrono::steady_clock::time_point steadyNow;  // for rate limits
    SessionOwner caller;                              // unset (id 0) for login
    std::string clientAddress;
    WriteLimiter* userDataWrites = nullptr;
};

using Outcome = std::variant<nlohmann::json, ApiError>;

// Which profile fields a caller asked for (null constraints: the display name only).
struct ProfileView {
    bool displayName = true;
    bool locations = false;
    bool created = false;
    bool lastLogin = false;
    bool origination = false;
    bool avatarUrl = false;
};

// Nothing when a flag the title does not offer is asked for (answered with 1303).
std::optional<ProfileView> ReadProfileView(std::optional<RequestReader> constraints);
std::string AllowedProfileFlags();
nlohmann::json ProfileJson(const PlayerRecord& player, const ProfileView& view, const std::string& titleId);

Outcome LoginWithCustomID(OperationContext& context, RequestReader& request);
Outcome GetTime(OperationContext& context, RequestReader& request);
Outcome GetPlayerCombinedInfo(OperationContext& context, RequestReader& request);
Outcome UpdateUserData(OperationContext& context, RequestReader& request);
Outcome UpdateUserTitleDisplayName(OperationContext& context, RequestReader& request);
Outcome GetPlayerStatistics(OperationContext& context, RequestReader& request);
Outcome UpdatePlayerStatistics(OperationContext& context, RequestReader& request);
Outcome GetLeaderboard(OperationContext& context, RequestReader& request);
Outcome GetLeaderboardAroundPlayer(OperationContext& context, RequestReader& request);
Outcome GetFriendLeaderboard(OperationContext& context, RequestReader& request);
Outcome AddFriend(OperationContext& context, RequestReader& request);
Outcome RemoveFriend(OperationContext& context, RequestReader& request);
// The server functions of this backend (StartRankedRound, SubmitRankedRound, GetDailyRun), called the way the
// service calls its cloud scripts.
Outcome ExecuteCloudScript(OperationContext& context, RequestReader& request);
// Checks again the rounds kept until a verifier of their build was added; how many it settled.
int RecheckPendingRankedRounds(BackendStore& store, const ServerOptions& options);

}  // namespace nuxa::server
