#pragma once
// Request and result models of the backend's Client API, with the service's own field names
// (only the fields the game uses and those the wire needs). An unset std::optional is sent as
// absent; a result field the server left out stays unset. Plain data: no JSON in this header.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/playfab/PlayFabTime.h"

namespace nuxa::playfab {

enum class UserDataPermission { Private, Public };

// Each flag matches one field of PlayerProfileModel; ShowLastLogin asks for LastLogin, for
// example. All start false, so a field that is wanted has to be switched on.
struct PlayerProfileViewConstraints {
    bool ShowAvatarUrl = false;
    bool ShowCreated = false;
    bool ShowDisplayName = false;
    bool ShowLastLogin = false;
    bool ShowLocations = false;
    bool ShowOrigination = false;
};

// GetPlayerProfile, GetPlayerStatistics, GetTitleData, GetUserAccountInfo, GetUserData and
// GetUserReadOnlyData have a place in GetPlayerCombinedInfoResultPayload. The other four flags
// have none, so using their data needs a new field there and decoding for it.
struct GetPlayerCombinedInfoRequestParams {
    bool GetCharacterInventories = false;
    bool GetCharacterList = false;
    bool GetPlayerProfile = false;
    bool GetPlayerStatistics = false;
    bool GetTitleData = false;
    bool GetUserAccountInfo = false;
    bool GetUserData = false;
    bool GetUserInventory = false;
    bool GetUserReadOnlyData = false;
    bool GetUserVirtualCurrency = false;
    // An unset list and an empty one differ: the first is not sent, the second is a list that
    // names nothing. The same holds for the key lists below.
    std::optional<std::vector<std::string>> PlayerStatisticNames;
    std::optional<PlayerProfileViewConstraints> ProfileConstraints;
    std::optional<std::vector<std::string>> TitleDataKeys;
    std::optional<std::vector<std::string>> UserDataKeys;
    std::optional<std::vector<std::string>> UserReadOnlyDataKeys;
};

struct EntityKey {
    std::string Id;
    std::string Type;
};

struct EntityTokenResponse {
    std::optional<EntityKey> Entity;
    std::string EntityToken;
    std::optional<DateTime> TokenExpiration;
};

struct UserDataRecord {
    std::optional<DateTime> LastUpdated;
    // A zero-initialised plain field would read as Private; the optional keeps an absent
    // permission apart from it.
    std::optional<UserDataPermission> Permission;
    std::string Value;
};

struct StatisticValue {
    std::string StatisticName;
    int32_t Value = 0;
    uint32_t Version = 0;
};

struct LocationModel {
    std::string City;
    std::string ContinentCode;
    std::string CountryCode;  // ISO 3166-1 alpha-2, or "Unknown"
    // 0.0 is a real coordinate, so a missing one has to be unset rather than zero.
    std::optional<double> Latitude;
    std::optional<double> Longitude;
};

struct PlayerProfileModel {
    std::string AvatarUrl;
    std::optional<DateTime> Created;
    std::string DisplayName;
    std::optional<DateTime> LastLogin;
    std::optional<std::vector<LocationModel>> Locations;
    std::string Origination;
    std::string PlayerId;
    std::string TitleId;
};

struct UserCustomIdInfo {
    std::string CustomId;
};

struct UserTitleInfo {
    std::string AvatarUrl;
    std::optional<DateTime> Created;
    std::string DisplayName;
    std::optional<DateTime> FirstLogin;
    // Three states: true, false or not reported. Test has_value() before treating a player as not
    // banned.
    std::optional<bool> isBanned;
    std::optional<DateTime> LastLogin;
    std::string Origination;
    std::optional<EntityKey> TitlePlayerAccount;
};

struct UserAccountInfo {
    std::optional<DateTime> Created;
    std::optional<UserCustomIdInfo> CustomIdInfo;
    std::string PlayFabId;
    std::optional<UserTitleInfo> TitleInfo;
    std::string Username;
};

struct GetPlayerCombinedInfoResultPayload {
    std::optional<UserAccountInfo> AccountInfo;
    std::optional<PlayerProfileModel> PlayerProfile;
    std::optional<std::vector<StatisticValue>> PlayerStatistics;
    std::optional<std::map<std::string, std::string>> TitleData;
    std::optional<std::map<std::string, UserDataRecord>> UserData;
    // 0 is also the initial value, so it does not show whether the data came back; check UserData
    // for that.
    uint32_t UserDataVersion = 0;
    std::optional<std::map<std::string, UserDataRecord>> UserReadOnlyData;
    uint32_t UserReadOnlyDataVersion = 0;
};

struct LoginWithCustomIDRequest {
    std::optional<bool> CreateAccount;
    std::string CustomId;
    // Lets one login also bring the combined info, which comes back in
    // LoginResult::InfoResultPayload.
    std::optional<GetPlayerCombinedInfoRequestParams> InfoRequestParameters;
    std::string TitleId;  // empty: the client's title id
};

struct LoginResult {
    std::optional<EntityTokenResponse> EntityToken;
    std::optional<GetPlayerCombinedInfoResultPayload> InfoResultPayload;
    std::optional<DateTime> LastLoginTime;
    bool NewlyCreated = false;
    std::string PlayFabId;
    std::string SessionTicket;
};

// Has no fields, but the type is what selects the EncodeRequest overload.
struct GetTimeRequest {};

struct GetTimeResult {
    // Starts at the 1970 epoch, so an unfilled result reads as that instant.
    DateTime Time{};
};

struct GetPlayerCombinedInfoRequest {
    GetPlayerCombinedInfoRequestParams InfoRequestParameters;
    std::string PlayFabId;  // empty: the signed-in player
};

struct GetPlayerCombinedInfoResult {
    std::optional<GetPlayerCombinedInfoResultPayload> InfoResultPayload;
    std::string PlayFabId;
};

struct UpdateUserDataRequest {
    // A key mapped to nullopt is deleted; an empty string is stored as an empty value.
    std::map<std::string, std::optional<std::string>> Data;
    // A second way to delete, by name only, whereas Data marks a deletion with nullopt.
    std::optional<std::vector<std::string>> KeysToRemove;
    std::optional<UserDataPermission> Permission;
};

struct UpdateUserDataResult {
    uint32_t DataVersion = 0;
};

struct UpdateUserTitleDisplayNameRequest {
    std::string DisplayName;
};

struct UpdateUserTitleDisplayNameResult {
    std::string DisplayName;
};

struct StatisticNameVersion {
    std::string StatisticName;
    uint32_t Version = 0;
};

struct GetPlayerStatisticsRequest {
    std::optional<std::vector<std::string>> StatisticNames;  // unset: every statistic
    std::optional<std::vector<StatisticNameVersion>> StatisticNameVersions;
};

struct GetPlayerStatisticsResult {
    std::vector<StatisticValue> Statistics;
};

struct StatisticUpdate {
    std::string StatisticName;
    int32_t Value = 0;
    std::optional<uint32_t> Version;  // unset: the current version
};

struct UpdatePlayerStatisticsRequest {
    std::vector<StatisticUpdate> Statistics;
};

// Carries nothing beyond success itself; the type selects the DecodeResponse overload.
struct UpdatePlayerStatisticsResult {};

struct PlayerLeaderboardEntry {
    std::string DisplayName;  // empty when the player never set one
    std::string PlayFabId;
    int32_t Position = 0;  // 0-based overall rank
    std::optional<PlayerProfileModel> Profile;
    int32_t StatValue = 0;
};

struct GetLeaderboardRequest {
    std::optional<int32_t> MaxResultsCount;  // unset: 10; at most 100
    std::optional<PlayerProfileViewConstraints> ProfileConstraints;
    // Counts from 0 like PlayerLeaderboardEntry::Position: with MaxResultsCount 100, the page
    // after StartPosition 0 starts at 100.
    int32_t StartPosition = 0;
    std::string StatisticName;
    std::optional<bool> UseSpecificVersion;
    std::optional<int32_t> Version;
};

struct GetLeaderboardResult {
    std::vector<PlayerLeaderboardEntry> Leaderboard;
    std::optional<DateTime> NextReset;
    int32_t Version = 0;
};

// Has no StartPosition: the window is placed around PlayFabId instead.
struct GetLeaderboardAroundPlayerRequest {
    std::optional<int32_t> MaxResultsCount;
    std::string PlayFabId;  // empty: the signed-in player
    std::optional<PlayerProfileViewConstraints> ProfileConstraints;
    std::string StatisticName;
    std::optional<bool> UseSpecificVersion;
    std::optional<int32_t> Version;
};

// Same fields as GetLeaderboardResult but a distinct type, so each has its own DecodeResponse
// overload.
struct GetLeaderboardAroundPlayerResult {
    std::vector<PlayerLeaderboardEntry> Leaderboard;
    std::optional<DateTime> NextReset;
    int32_t Version = 0;
};

// The answer has the shape of GetLeaderboardResult, so no result struct is declared for it.
struct GetFriendLeaderboardRequest {
    std::string ExternalPlatformFriends;  // e.g. "Facebook, Xbox"; empty: not sent
    std::optional<bool> IncludeFacebookFriends;
    std::optional<bool> IncludeSteamFriends;
    std::optional<int32_t> MaxResultsCount;
    std::optional<PlayerProfileViewConstraints> ProfileConstraints;
    int32_t StartPosition = 0;
    std::string StatisticName;
    std::optional<bool> UseSpecificVersion;
    std::optional<int32_t> Version;
    std::string XboxToken;
};

// A server function of the title (its cloud script). The parameter and the result are JSON text,
// as the function defines them.
struct ExecuteCloudScriptRequest {
    std::string FunctionName;
    std::string FunctionParameter;  // JSON; empty: none
};

struct ExecuteCloudScriptResult {
    std::string FunctionName;
    std::string FunctionResult;  // JSON; empty when the function returned nothing
    // Set when the function failed or does not exist ("CloudScriptNotFound", ...).
    std::string ErrorName;
    std::string ErrorMessage;
};

}  // namespace nuxa::playfab
