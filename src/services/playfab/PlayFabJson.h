#pragma once
// The JSON wire form of the Client API models. Requests leave unset optional fields out;
// results are read leniently (null is absent, unknown fields are ignored), but a field of the
// wrong type or a body that is not JSON is an error, reported like the service's own errors.
#include <string>
#include <string_view>

#include "services/playfab/PlayFabError.h"
#include "services/playfab/PlayFabModels.h"

namespace nuxa::playfab {

std::string EncodeRequest(const LoginWithCustomIDRequest& request);
std::string EncodeRequest(const GetTimeRequest& request);
std::string EncodeRequest(const GetPlayerCombinedInfoRequest& request);
std::string EncodeRequest(const UpdateUserDataRequest& request);
std::string EncodeRequest(const UpdateUserTitleDisplayNameRequest& request);
std::string EncodeRequest(const GetPlayerStatisticsRequest& request);
std::string EncodeRequest(const UpdatePlayerStatisticsRequest& request);
std::string EncodeRequest(const GetLeaderboardRequest& request);
std::string EncodeRequest(const GetLeaderboardAroundPlayerRequest& request);
std::string EncodeRequest(const GetFriendLeaderboardRequest& request);
std::string EncodeRequest(const ExecuteCloudScriptRequest& request);

// Reads a response envelope. True with `result` filled from "data" on success; false with
// `error` filled from the error envelope (or describing why the body could not be read).
bool DecodeResponse(std::string_view body, int httpStatus, LoginResult& result, PlayFabError& error);
bool DecodeResponse(std::string_view body, int httpStatus, GetTimeResult& result, PlayFabError& error);
bool DecodeResponse(std::string_view body, int httpStatus, GetPlayerCombinedInfoResult& result,
                    PlayFabError& error);
bool DecodeResponse(std::string_view body, int httpStatus, UpdateUserDataResult& result, PlayFabError& error);
bool DecodeResponse(std::string_view body, int httpStatus, UpdateUserTitleDisplayNameResult& result,
                    PlayFabError& error);
bool DecodeResponse(std::string_view body, int httpStatus, GetPlayerStatisticsResult& result,
                    PlayFabError& error);
bool DecodeResponse(std::string_view body, int httpStatus, UpdatePlayerStatisticsResult& result,
                    PlayFabError& error);
bool DecodeResponse(std::string_view body, int httpStatus, GetLeaderboardResult& result, PlayFabError& error);
bool DecodeResponse(std::string_view body, int httpStatus, GetLeaderboardAroundPlayerResult& result,
                    PlayFabError& error);
bool DecodeResponse(std::string_view body, int httpStatus, ExecuteCloudScriptResult& result,
                    PlayFabError& error);

}  // namespace nuxa::playfab
