/*
 * Converts between the client's typed requests and results and the JSON on the wire. EncodeRequest
 * builds each body, mostly with the Write and Put helpers. DecodeResponse runs Decode, which
 * parses the envelope, splits errors from successes and passes the data object to the Read
 * overload for the result type; that one calls Field per member, and Field calls Read again for
 * nested values. A value of the wrong type throws DecodeError, which gathers its path on the way
 * up and ends in Decode as an UnknownError. Missing and null members keep their defaults.
 */
#include "services/playfab/PlayFabJson.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/json/JsonRecord.h"

namespace nuxa::playfab {
namespace {

using json = nlohmann::json;

// Carries a message that each enclosing list, map or Field prefixes with its own index or key, so
// the text ends up naming the path to the bad value.
class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every overload is declared before the templates below, so that they find each other.
void Read(const json& j, std::string& out);
void Read(const json& j, bool& out);
void Read(const json& j, int32_t& out);
void Read(const json& j, uint32_t& out);
void Read(const json& j, double& out);
void Read(const json& j, DateTime& out);
void Read(const json& j, UserDataPermission& out);
void Read(const json& j, EntityKey& out);
void Read(const json& j, EntityTokenResponse& out);
void Read(const json& j, UserDataRecord& out);
void Read(const json& j, StatisticValue& out);
void Read(const json& j, LocationModel& out);
void Read(const json& j, PlayerProfileModel& out);
void Read(const json& j, UserCustomIdInfo& out);
void Read(const json& j, UserTitleInfo& out);
void Read(const json& j, UserAccountInfo& out);
void Read(const json& j, GetPlayerCombinedInfoResultPayload& out);
void Read(const json& j, PlayerLeaderboardEntry& out);
template <typename T>
void Read(const json& j, std::vector<T>& out);
template <typename T>
void Read(const json& j, std::map<std::string, T>& out);

// Field calls this only for a present, non-null member, so an optional left empty there means the
// server sent nothing. The value is read into a local first, so a failure leaves out as it was.
template <typename T>
void Read(const json& j, std::optional<T>& out) {
    T value{};
    Read(j, value);
    out = std::move(value);
}

template <typename T>
void Read(const json& j, std::vector<T>& out) {
    if (!j.is_array()) throw DecodeError(std::string("must be a list, but is ") + j.type_name());
    out.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        // Read into a fresh item, so members missing in one element do not inherit values from the
        // one before.
        T item{};
        try {
            Read(j[i], item);
        } catch (const DecodeError& e) {
            throw DecodeError("[" + std::to_string(i) + "]" + e.what());
        }
        out.push_back(std::move(item));
    }
}

// Keys are taken as they come, so unfamiliar ones are kept, unlike in the struct readers, which
// look up just the names they know.
template <typename T>
void Read(const json& j, std::map<std::string, T>& out) {
    if (!j.is_object()) throw DecodeError(std::string("must be an object, but is ") + j.type_name());
    out.clear();
    for (const auto& [key, value] : j.items()) {
        T item{};
        try {
            Read(value, item);
        } catch (const DecodeError& e) {
            throw DecodeError("." + key + e.what());
        }
        out.emplace(key, std::move(item));
    }
}

// Reads one named member. Absent and null are treated alike: out keeps the value it already had.
// Other members of the object are not looked at, so the server can add some without breaking the
// client.
template <typename T>
void Field(const json& object, const char* key, T& out) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return;
    try {
        Read(*it, out);
    } catch (const DecodeError& e) {
        // Joins the key to the message below it. A plain message gets a colon: key Value and "is
        // out of range" give ".Value: is out of range". One that already begins with a path does
        // not: key Statistics and "[2].Value: is out of range" give ".Statistics[2].Value: is out
        // of range".
        const std::string what = e.what();
        throw DecodeError("." + std::string(key) + (what[0] == '.' || what[0] == '[' ? "" : ": ") + what);
    }
}

void RequireObject(const json& j) {
    if (!j.is_object()) throw DecodeError(std::string(": must be an object, but is ") + j.type_name());
}

void Read(const json& j, std::string& out) {
    if (!j.is_string()) throw DecodeError(std::string("must be a string, but is ") + j.type_name());
    out = j.get<std::string>();
}

void Read(const json& j, bool& out) {
    if (!j.is_boolean()) throw DecodeError(std::string("must be a boolean, but is ") + j.type_name());
    out = j.get<bool>();
}

// Narrows a JSON integer to Int, refusing what does not fit rather than wrapping it. The parser
// holds non-negative integers as unsigned 64-bit and negative ones as signed, so each is compared
// in its own type.
template <typename Int>
Int ReadInteger(const json& j) {
    // Refuses 3.0 too, since the parser stores it as a floating-point number.
    if (!j.is_number_integer())
        throw DecodeError(std::string("must be a whole number, but is ") + j.type_name());
    if (j.is_number_unsigned()) {
        const auto v = j.get<uint64_t>();
        // 3000000000 is refused for int32_t, whose maximum is 2147483647, but accepted for
        // uint32_t, which goes up to 4294967295.
        if (v > static_cast<uint64_t>(std::numeric_limits<Int>::max())) throw DecodeError("is out of range");
        return static_cast<Int>(v);
    }
    const auto v = j.get<int64_t>();
    // For uint32_t the minimum is 0, so -1 is refused here.
    if (v < static_cast<int64_t>(std::numeric_limits<Int>::min()) ||
        v > static_cast<int64_t>(std::numeric_limits<Int>::max())) {
        throw DecodeError("is out of range");
    }
    return static_cast<Int>(v);
}

void Read(const json& j, int32_t& out) {
    out = ReadInteger<int32_t>(j);
}
void Read(const json& j, uint32_t& out) {
    out = ReadInteger<uint32_t>(j);
}

void Read(const json& j, double& out) {
    if (!j.is_number()) throw DecodeError(std::string("must be a number, but is ") + j.type_name());
    out = j.get<double>();
}

void Read(const json& j, DateTime& out) {
    std::string text;
    Read(j, text);
    auto time = ParseDateTime(text);
    if (!time) throw DecodeError("is not a UTC timestamp: " + text);
    out = *time;
}

// Any other word, including a different letter case, fails the whole decode instead of falling
// back to a default.
void Read(const json& j, UserDataPermission& out) {
    std::string text;
    Read(j, text);
    if (text == "Public") {
        out = UserDataPermission::Public;
    } else if (text == "Private") {
        out = UserDataPermission::Private;
    } else {
        throw DecodeError("is not Public or Private: " + text);
    }
}

void Read(const json& j, EntityKey& out) {
    RequireObject(j);
    Field(j, "Id", out.Id);
    Field(j, "Type", out.Type);
}

void Read(const json& j, EntityTokenResponse& out) {
    RequireObject(j);
    Field(j, "Entity", out.Entity);
    Field(j, "EntityToken", out.EntityToken);
    Field(j, "TokenExpiration", out.TokenExpiration);
}

void Read(const json& j, UserDataRecord& out) {
    RequireObject(j);
    Field(j, "LastUpdated", out.LastUpdated);
    Field(j, "Permission", out.Permission);
    Field(j, "Value", out.Value);
}

void Read(const json& j, StatisticValue& out) {
    RequireObject(j);
    Field(j, "StatisticName", out.StatisticName);
    Field(j, "Value", out.Value);
    Field(j, "Version", out.Version);
}

void Read(const json& j, LocationModel& out) {
    RequireObject(j);
    Field(j, "City", out.City);
    Field(j, "ContinentCode", out.ContinentCode);
    Field(j, "CountryCode", out.CountryCode);
    Field(j, "Latitude", out.Latitude);
    Field(j, "Longitude", out.Longitude);
}

void Read(const json& j, PlayerProfileModel& out) {
    RequireObject(j);
    Field(j, "AvatarUrl", out.AvatarUrl);
    Field(j, "Created", out.Created);
    Field(j, "DisplayName", out.DisplayName);
    Field(j, "LastLogin", out.LastLogin);
    Field(j, "Locations", out.Locations);
    Field(j, "Origination", out.Origination);
    Field(j, "PlayerId", out.PlayerId);
    Field(j, "TitleId", out.TitleId);
}

void Read(const json& j, UserCustomIdInfo& out) {
    RequireObject(j);
    Field(j, "CustomId", out.CustomId);
}

void Read(const json& j, UserTitleInfo& out) {
    RequireObject(j);
    Field(j, "AvatarUrl", out.AvatarUrl);
    Field(j, "Created", out.Created);
    Field(j, "DisplayName", out.DisplayName);
    Field(j, "FirstLogin", out.FirstLogin);
    // Keys are matched exactly, and this one starts with a lower-case letter.
    Field(j, "isBanned", out.isBanned);
    Field(j, "LastLogin", out.LastLogin);
    Field(j, "Origination", out.Origination);
    Field(j, "TitlePlayerAccount", out.TitlePlayerAccount);
}

void Read(const json& j, UserAccountInfo& out) {
    RequireObject(j);
    Field(j, "Created", out.Created);
    Field(j, "CustomIdInfo", out.CustomIdInfo);
    Field(j, "PlayFabId", out.PlayFabId);
    Field(j, "TitleInfo", out.TitleInfo);
    Field(j, "Username", out.Username);
}

void Read(const json& j, GetPlayerCombinedInfoResultPayload& out) {
    RequireObject(j);
    Field(j, "AccountInfo", out.AccountInfo);
    Field(j, "PlayerProfile", out.PlayerProfile);
    Field(j, "PlayerStatistics", out.PlayerStatistics);
    Field(j, "TitleData", out.TitleData);
    Field(j, "UserData", out.UserData);
    Field(j, "UserDataVersion", out.UserDataVersion);
    Field(j, "UserReadOnlyData", out.UserReadOnlyData);
    Field(j, "UserReadOnlyDataVersion", out.UserReadOnlyDataVersion);
}

void Read(const json& j, PlayerLeaderboardEntry& out) {
    RequireObject(j);
    Field(j, "DisplayName", out.DisplayName);
    Field(j, "PlayFabId", out.PlayFabId);
    Field(j, "Position", out.Position);
    Field(j, "Profile", out.Profile);
    Field(j, "StatValue", out.StatValue);
}

// The result readers from here on are called from Decode, so defining them before it is enough;
// they need no declaration at the top.
void Read(const json& j, LoginResult& out) {
    RequireObject(j);
    Field(j, "EntityToken", out.EntityToken);
    Field(j, "InfoResultPayload", out.InfoResultPayload);
    Field(j, "LastLoginTime", out.LastLoginTime);
    Field(j, "NewlyCreated", out.NewlyCreated);
    Field(j, "PlayFabId", out.PlayFabId);
    Field(j, "SessionTicket", out.SessionTicket);
}

void Read(const json& j, GetTimeResult& out) {
    RequireObject(j);
    Field(j, "Time", out.Time);
}

void Read(const json& j, GetPlayerCombinedInfoResult& out) {
    RequireObject(j);
    Field(j, "InfoResultPayload", out.InfoResultPayload);
    Field(j, "PlayFabId", out.PlayFabId);
}

void Read(const json& j, UpdateUserDataResult& out) {
    RequireObject(j);
    Field(j, "DataVersion", out.DataVersion);
}

void Read(const json& j, UpdateUserTitleDisplayNameResult& out) {
    RequireObject(j);
    Field(j, "DisplayName", out.DisplayName);
}

void Read(const json& j, GetPlayerStatisticsResult& out) {
    RequireObject(j);
    Field(j, "Statistics", out.Statistics);
}

// Nothing is read from the data, but it must still be an object.
void Read(const json& j, UpdatePlayerStatisticsResult&) {
    RequireObject(j);
}

template <typename Board>
void ReadBoard(const json& j, Board& out) {
    RequireObject(j);
    Field(j, "Leaderboard", out.Leaderboard);
    Field(j, "NextReset", out.NextReset);
    Field(j, "Version", out.Version);
}

void Read(const json& j, GetLeaderboardResult& out) {
    ReadBoard(j, out);
}
void Read(const json& j, GetLeaderboardAroundPlayerResult& out) {
    ReadBoard(j, out);
}

// When the envelope is a success but data holds an Error object, the call still counts as
// successful: the script's error is copied into ErrorName and ErrorMessage, and callers have to
// check those.
void Read(const json& j, ExecuteCloudScriptResult& out) {
    RequireObject(j);
    Field(j, "FunctionName", out.FunctionName);
    // Kept as JSON text because its shape depends on the script: a string result is stored with
    // its quotes, and a missing or null one leaves the field alone.
    if (auto it = j.find("FunctionResult"); it != j.end() && !it->is_null()) out.FunctionResult = it->dump();
    if (auto it = j.find("Error"); it != j.end() && it->is_object()) {
        Field(*it, "Error", out.ErrorName);
        Field(*it, "Message", out.ErrorMessage);
    }
}

PlayFabError LocalError(int httpStatus, std::string message) {
    PlayFabError error;
    error.HttpCode = httpStatus;
    error.HttpStatus = "";
    error.ErrorCode = static_cast<int>(PlayFabErrorCode::UnknownError);
    error.ErrorName = "UnknownError";
    error.ErrorMessage = std::move(message);
    return error;
}

// Takes each member only if it has the expected JSON type and skips it otherwise, so an incomplete
// envelope still yields an error to report.
PlayFabError ReadErrorEnvelope(const json& j, int code) {
    PlayFabError error;
    error.HttpCode = code;
    if (auto it = j.find("status"); it != j.end() && it->is_string())
        error.HttpStatus = it->get<std::string>();
    if (auto it = j.find("errorCode"); it != j.end() && it->is_number_integer())
        error.ErrorCode = it->get<int>();
    if (auto it = j.find("error"); it != j.end() && it->is_string()) error.ErrorName = it->get<std::string>();
    if (auto it = j.find("errorMessage"); it != j.end() && it->is_string())
        error.ErrorMessage = it->get<std::string>();
    if (auto it = j.find("errorDetails"); it != j.end() && it->is_object()) {
        for (const auto& [field, messages] : it->items()) {
            if (!messages.is_array()) continue;
            for (const auto& m : messages) {
                // The list is created with its first string, so {"DisplayName": ["too short", 5]}
                // gives one message and a field without strings gets no entry.
                if (m.is_string()) error.ErrorDetails[field].push_back(m.get<std::string>());
            }
        }
    }
    if (error.ErrorName.empty()) error.ErrorName = "UnknownError";
    return error;
}

// Returns true with result replaced, or false with error replaced; the other argument is not
// touched. Checks run from the outside in: valid JSON, an object, a code of 200, then the fit of
// data to T.
template <typename T>
bool Decode(std::string_view body, int httpStatus, T& result, PlayFabError& error) {
    // A reply is outside input: the bounded parser refuses one nested deeper than any answer of
    // the service, before anything recurses over the tree.
    json j;
    try {
        j = ParseJson(body);
    } catch (const JsonError& e) {
        error = LocalError(httpStatus, "The server's answer is not a JSON object (HTTP " +
                                           std::to_string(httpStatus) + "): " + e.what());
        return false;
    }
    if (!j.is_object()) {
        error = LocalError(
            httpStatus, "The server's answer is not a JSON object (HTTP " + std::to_string(httpStatus) + ")");
        return false;
    }
    // The envelope's own code takes precedence over the HTTP status: HTTP 200 with code 400 in the
    // body is an error with HttpCode 400. Without an integer code the HTTP status decides.
    int code = httpStatus;
    if (auto it = j.find("code"); it != j.end() && it->is_number_integer()) code = it->get<int>();
    if (code != 200) {
        error = ReadErrorEnvelope(j, code);
        return false;
    }
    try {
        // Used when data is missing or null, which then decodes like {} and leaves T at its
        // defaults. Static, so the reference below can point at it without building one per call.
        static const json kNoData = json::object();
        T value{};
        auto data = j.find("data");
        // Both arms are lvalues, so the reply is read in place, never copied.
        const json& read = data == j.end() || data->is_null() ? kNoData : *data;
        Read(read, value);
        result = std::move(value);
        return true;
    } catch (const DecodeError& e) {
        // The gathered path follows the word data, as in "data.SessionTicket: must be a string,
        // but is number".
        error = LocalError(httpStatus, std::string("The server's answer does not fit: data") + e.what());
        return false;
    }
}

// Requests: optional fields only when set.
template <typename T>
void Put(json& j, const char* key, const std::optional<T>& value) {
    // Tests whether the optional is set, not what it holds, so a set false, 0 or empty list is
    // still sent.
    if (value) j[key] = *value;
}

void PutText(json& j, const char* key, const std::string& value) {
    if (!value.empty()) j[key] = value;
}

// Writes each flag regardless of its value; leaving the constraints out altogether is up to
// PutConstraints.
json Write(const PlayerProfileViewConstraints& c) {
    return {{"ShowAvatarUrl", c.ShowAvatarUrl},     {"ShowCreated", c.ShowCreated},
            {"ShowDisplayName", c.ShowDisplayName}, {"ShowLastLogin", c.ShowLastLogin},
            {"ShowLocations", c.ShowLocations},     {"ShowOrigination", c.ShowOrigination}};
}

void PutConstraints(json& j, const std::optional<PlayerProfileViewConstraints>& c) {
    if (c) j["ProfileConstraints"] = Write(*c);
}

json Write(const GetPlayerCombinedInfoRequestParams& p) {
    json j = {{"GetCharacterInventories", p.GetCharacterInventories},
              {"GetCharacterList", p.GetCharacterList},
              {"GetPlayerProfile", p.GetPlayerProfile},
              {"GetPlayerStatistics", p.GetPlayerStatistics},
              {"GetTitleData", p.GetTitleData},
              {"GetUserAccountInfo", p.GetUserAccountInfo},
              {"GetUserData", p.GetUserData},
              {"GetUserInventory", p.GetUserInventory},
              {"GetUserReadOnlyData", p.GetUserReadOnlyData},
              {"GetUserVirtualCurrency", p.GetUserVirtualCurrency}};
    Put(j, "PlayerStatisticNames", p.PlayerStatisticNames);
    PutConstraints(j, p.ProfileConstraints);
    Put(j, "TitleDataKeys", p.TitleDataKeys);
    Put(j, "UserDataKeys", p.UserDataKeys);
    Put(j, "UserReadOnlyDataKeys", p.UserReadOnlyDataKeys);
    return j;
}

// Adds the fields common to the three leaderboard requests; StatisticName is written even when
// empty, the rest only when set.
void PutBoard(json& j, const std::optional<int32_t>& max,
              const std::optional<PlayerProfileViewConstraints>& c, const std::string& statistic,
              const std::optional<bool>& specific, const std::optional<int32_t>& version) {
    Put(j, "MaxResultsCount", max);
    PutConstraints(j, c);
    j["StatisticName"] = statistic;
    Put(j, "UseSpecificVersion", specific);
    Put(j, "Version", version);
}

// Writes compact JSON. Invalid UTF-8, which the default handler answers with an exception, is
// replaced by U+FFFD, so odd text in a display name does not throw here.
std::string Dump(const json& j) {
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

// The title id is written as it stands, even when empty; LoginWithCustomID fills it in on a copy
// of the request beforehand.
std::string EncodeRequest(const LoginWithCustomIDRequest& r) {
    json j = {{"CustomId", r.CustomId}, {"TitleId", r.TitleId}};
    Put(j, "CreateAccount", r.CreateAccount);
    if (r.InfoRequestParameters) j["InfoRequestParameters"] = Write(*r.InfoRequestParameters);
    return Dump(j);
}

std::string EncodeRequest(const GetTimeRequest&) {
    return "{}";
}

std::string EncodeRequest(const GetPlayerCombinedInfoRequest& r) {
    json j = {{"InfoRequestParameters", Write(r.InfoRequestParameters)}};
    PutText(j, "PlayFabId", r.PlayFabId);
    return Dump(j);
}

std::string EncodeRequest(const UpdateUserDataRequest& r) {
    // Starts as an object so that an empty Data map is sent as {} and not as null.
    json data = json::object();
    // An entry without a value is sent as an explicit null, which keeps it distinct from an empty
    // string.
    for (const auto& [key, value] : r.Data) data[key] = value ? json(*value) : json(nullptr);
    json j = {{"Data", data}};
    Put(j, "KeysToRemove", r.KeysToRemove);
    if (r.Permission) j["Permission"] = *r.Permission == UserDataPermission::Public ? "Public" : "Private";
    return Dump(j);
}

std::string EncodeRequest(const UpdateUserTitleDisplayNameRequest& r) {
    // A braced list of pairs that start with a string becomes a JSON object, here with one member.
    return Dump({{"DisplayName", r.DisplayName}});
}

std::string EncodeRequest(const GetPlayerStatisticsRequest& r) {
    // With nothing set the body must still be {}, whereas a default-constructed json would dump as
    // null.
    json j = json::object();
    Put(j, "StatisticNames", r.StatisticNames);
    if (r.StatisticNameVersions) {
        json list = json::array();
        for (const auto& v : *r.StatisticNameVersions) {
            list.push_back({{"StatisticName", v.StatisticName}, {"Version", v.Version}});
        }
        j["StatisticNameVersions"] = list;
    }
    return Dump(j);
}

std::string EncodeRequest(const UpdatePlayerStatisticsRequest& r) {
    json list = json::array();
    for (const auto& s : r.Statistics) {
        json item = {{"StatisticName", s.StatisticName}, {"Value", s.Value}};
        // Left out per statistic when unset, so one request can mix entries with and without a
        // version.
        Put(item, "Version", s.Version);
        list.push_back(item);
    }
    return Dump({{"Statistics", list}});
}

std::string EncodeRequest(const GetLeaderboardRequest& r) {
    json j = {{"StartPosition", r.StartPosition}};
    PutBoard(j, r.MaxResultsCount, r.ProfileConstraints, r.StatisticName, r.UseSpecificVersion, r.Version);
    return Dump(j);
}

std::string EncodeRequest(const GetLeaderboardAroundPlayerRequest& r) {
    json j = json::object();
    PutText(j, "PlayFabId", r.PlayFabId);
    PutBoard(j, r.MaxResultsCount, r.ProfileConstraints, r.StatisticName, r.UseSpecificVersion, r.Version);
    return Dump(j);
}

std::string EncodeRequest(const GetFriendLeaderboardRequest& r) {
    json j = {{"StartPosition", r.StartPosition}};
    PutText(j, "ExternalPlatformFriends", r.ExternalPlatformFriends);
    Put(j, "IncludeFacebookFriends", r.IncludeFacebookFriends);
    Put(j, "IncludeSteamFriends", r.IncludeSteamFriends);
    PutText(j, "XboxToken", r.XboxToken);
    PutBoard(j, r.MaxResultsCount, r.ProfileConstraints, r.StatisticName, r.UseSpecificVersion, r.Version);
    return Dump(j);
}

std::string EncodeRequest(const ExecuteCloudScriptRequest& r) {
    json j = {{"FunctionName", r.FunctionName}};
    // The parameter is JSON text and is embedded as a value: {"level":3} becomes a nested object,
    // not a quoted string. The last argument turns parse exceptions off; text that does not parse
    // gives a discarded value and the field is left out.
    if (!r.FunctionParameter.empty()) {
        json parameter = json::parse(r.FunctionParameter, nullptr, false);
        if (!parameter.is_discarded()) j["FunctionParameter"] = std::move(parameter);
    }
    return Dump(j);
}

// Defines one non-template function per result type over the Decode template. Eleven calls need
// just ten, as GetFriendLeaderboard shares GetLeaderboardResult.
#define NUXA_DECODE(Type)                                                                           \
    bool DecodeResponse(std::string_view body, int httpStatus, Type& result, PlayFabError& error) { \
        return Decode(body, httpStatus, result, error);                                             \
    }
NUXA_DECODE(LoginResult)
NUXA_DECODE(GetTimeResult)
NUXA_DECODE(GetPlayerCombinedInfoResult)
NUXA_DECODE(UpdateUserDataResult)
NUXA_DECODE(UpdateUserTitleDisplayNameResult)
NUXA_DECODE(GetPlayerStatisticsResult)
NUXA_DECODE(UpdatePlayerStatisticsResult)
NUXA_DECODE(GetLeaderboardResult)
NUXA_DECODE(GetLeaderboardAroundPlayerResult)
NUXA_DECODE(ExecuteCloudScriptResult)
#undef NUXA_DECODE

}  // namespace nuxa::playfab
