// Sign-in, the clock, the combined player information, user data and the display name.
#include <algorithm>

#include "engine/text/Text.h"
#include "server/ClientApi.h"
#include "server/DailyRun.h"
#include "server/Operations.h"
#include "server/SecureRandom.h"
#include "server/Timestamp.h"

namespace nuxa::server {
namespace {

constexpr size_t kMaxCustomIdLength = 100;
constexpr size_t kUserDataKeysPerWrite = 10;
constexpr size_t kMaxUserDataValueBytes = 300'000;
constexpr size_t kMaxUserDataKeyBytes = 256;
constexpr size_t kMinDisplayName = 3;
constexpr size_t kMaxDisplayName = 25;

struct Flag {
    const char* name;
    bool ProfileView::*field;  // null: a flag this server does not offer
};

const Flag kProfileFlags[] = {
    {"ShowDisplayName", &ProfileView::displayName},
    {"ShowLocations", &ProfileView::locations},
    {"ShowCreated", &ProfileView::created},
    {"ShowLastLogin", &ProfileView::lastLogin},
    {"ShowOrigination", &ProfileView::origination},
    {"ShowAvatarUrl", &ProfileView::avatarUrl},
    {"ShowBannedUntil", nullptr},
    {"ShowCampaignAttributions", nullptr},
    {"ShowContactEmailAddresses", nullptr},
    {"ShowExperimentVariants", nullptr},
    {"ShowLinkedAccounts", nullptr},
    {"ShowMemberships", nullptr},
    {"ShowPushNotificationRegistrations", nullptr},
    {"ShowStatistics", nullptr},
    {"ShowTags", nullptr},
    {"ShowTotalValueToDateInUSD", nullptr},
    {"ShowValuesToDate", nullptr},
};

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool IsValidUtf8(const std::string& text) {
    return SanitizeUtf8(text) == text;
}

// Returns the trimmed key, or nothing after recording why it is refused.
std::optional<std::string> CheckKey(RequestReader& request, const char* field, const std::string& rawKey) {
    const std::string key = Trim(rawKey);
    if (key.empty()) {
        request.Fail(field, "Keys may not be empty.");
    } else if (key[0] == '!') {
        request.Fail(field, "Keys may not start with '!': " + key);
    } else if (key.size() > kMaxUserDataKeyBytes) {
        request.Fail(field,
                     "Keys may not be longer than " + std::to_string(kMaxUserDataKeyBytes) + " bytes.");
    } else if (!IsValidUtf8(key)) {
        request.Fail(field, "Keys must be UTF-8 text.");
    } else {
        return key;
    }
    return std::nullopt;
}

struct InfoRequest {
    bool accountInfo = false, userData = false, readOnlyData = false, titleData = false, statistics = false,
         profile = false, inventory = false, currency = false, characterInventories = false,
         characterList = false;
    std::optional<std::vector<std::string>> userDataKeys, readOnlyKeys, titleDataKeys, statisticNames;
    ProfileView view;
};

// Nothing when a field is wrong (recorded in the reader) or a profile flag is refused (`refused`).
std::optional<InfoRequest> ReadInfoRequest(RequestReader& params, bool& refused) {
    InfoRequest info;
    const std::pair<const char*, bool InfoRequest::*> flags[] = {
        {"GetUserAccountInfo", &InfoRequest::accountInfo},
        {"GetUserData", &InfoRequest::userData},
        {"GetUserReadOnlyData", &InfoRequest::readOnlyData},
        {"GetTitleData", &InfoRequest::titleData},
        {"GetPlayerStatistics", &InfoRequest::statistics},
        {"GetPlayerProfile", &InfoRequest::profile},
        {"GetUserInventory", &InfoRequest::inventory},
        {"GetUserVirtualCurrency", &InfoRequest::currency},
        {"GetCharacterInventories", &InfoRequest::characterInventories},
        {"GetCharacterList", &InfoRequest::characterList},
    };
    for (const auto& [name, field] : flags) info.*field = params.Bool(name).value_or(false);
    info.userDataKeys = params.StringList("UserDataKeys");
    info.readOnlyKeys = params.StringList("UserReadOnlyDataKeys");
    info.titleDataKeys = params.StringList("TitleDataKeys");
    info.statisticNames = params.StringList("PlayerStatisticNames");
    auto view = ReadProfileView(params.Object("ProfileConstraints"));
    if (params.Failed()) return std::nullopt;
    if (!view) {
        refused = true;
        return std::nullopt;
    }
    info.view = *view;
    return info;
}

bool Wanted(const std::optional<std::vector<std::string>>& filter, const std::string& key) {
    return !filter || std::find(filter->begin(), filter->end(), key) != filter->end();
}

nlohmann::json UserDataJson(const std::vector<UserDataItem>& items,
                            const std::optional<std::vector<std::string>>& keys) {
    nlohmann::json data = nlohmann::json::object();
    for (const auto& item : items) {
        if (!Wanted(keys, item.key)) continue;
        data[item.key] = {{"Value", item.value},
                          {"LastUpdated", FormatTimestamp(item.updatedMs)},
                          {"Permission", item.isPublic ? "Public" : "Private"}};
    }
    return data;
}

nlohmann::json AccountInfoJson(const PlayerRecord& player) {
    nlohmann::json title = {
        {"Origination", "CustomId"},
        {"Created", FormatTimestamp(player.createdMs)},
        {"FirstLogin", FormatTimestamp(player.createdMs)},
        {"isBanned", false},
        {"TitlePlayerAccount", {{"Id", player.entityId}, {"Type", "title_player_account"}}}};
    if (player.lastLoginMs) title["LastLogin"] = FormatTimestamp(*player.lastLoginMs);
    if (player.displayName) title["DisplayName"] = *player.displayName;
    return {{"PlayFabId", player.playFabId},
            {"Created", FormatTimestamp(player.createdMs)},
            {"CustomIdInfo", {{"CustomId", player.customId}}},
            {"TitleInfo", title}};
}

// The combined information of a player as seen by the caller: another player's account info
// and private data stay hidden.
std::optional<nlohmann::json> CombinedPayload(OperationContext& context, const InfoRequest& info,
                                              const std::string& playFabId) {
    const bool own = playFabId.empty() || playFabId == context.caller.playFabId;
    const auto view = context.store.ReadPlayerView(context.caller.playerId, own ? "" : playFabId,
                                                   info.userData, !own, info.statistics);
    if (!view) return std::nullopt;
    const PlayerRecord& target = view->player;
    nlohmann::json payload = nlohmann::json::object();
    if (info.accountInfo && own) payload["AccountInfo"] = AccountInfoJson(target);
    if (info.userData) payload["UserData"] = UserDataJson(view->userData, info.userDataKeys);
    payload["UserDataVersion"] = target.dataVersion;
    if (info.readOnlyData) payload["UserReadOnlyData"] = nlohmann::json::object();
    payload["UserReadOnlyDataVersion"] = 0;
    if (info.titleData) {
        nlohmann::json titleData = nlohmann::json::object();
        for (const auto& [key, value] : context.options.titleData) {
            if (Wanted(info.titleDataKeys, key)) titleData[key] = value;
        }
        payload["TitleData"] = titleData;
    }
    if (info.statistics) {
        nlohmann::json statistics = nlohmann::json::array();
        for (const auto& stored : view->statistics) {
            // A statistic that resets shows its current version only.
            bool current = true;
            const StatisticItem s = AsPosted(context.store, context.options, stored, context.nowMs, current);
            if (!current || !Wanted(info.statisticNames, s.name)) continue;
            statistics.push_back({{"StatisticName", s.name}, {"Value", s.value}, {"Version", s.version}});
        }
        payload["PlayerStatistics"] = statistics;
    }
    if (info.profile) payload["PlayerProfile"] = ProfileJson(target, info.view, context.options.titleId);
    if (info.inventory) payload["UserInventory"] = nlohmann::json::array();
    if (info.currency) payload["UserVirtualCurrency"] = nlohmann::json::object();
    if (info.characterInventories) payload["CharacterInventories"] = nlohmann::json::array();
    if (info.characterList) payload["CharacterList"] = nlohmann::json::array();
    return payload;
}

}  // namespace

std::optional<ProfileView> ReadProfileView(std::optional<RequestReader> constraints) {
    ProfileView view;
    if (!constraints) return view;
    bool refused = false;
    for (const auto& flag : kProfileFlags) {
        const bool on = constraints->Bool(flag.name).value_or(false);
        if (flag.field) {
            view.*flag.field = on;
        } else if (on) {
            refused = true;
        }
    }
    if (refused) return std::nullopt;
    return view;
}

std::string AllowedProfileFlags() {
    std::string allowed;
    for (const auto& flag : kProfileFlags) {
        if (!flag.field) continue;
        if (!allowed.empty()) allowed += ", ";
        allowed += flag.name;
    }
    return allowed;
}

nlohmann::json ProfileJson(const PlayerRecord& player, const ProfileView& view, const std::string& titleId) {
    nlohmann::json profile = {{"PlayerId", player.playFabId}, {"TitleId", titleId}};
    if (view.displayName && player.displayName) profile["DisplayName"] = *player.displayName;
    if (view.created) profile["Created"] = FormatTimestamp(player.createdMs);
    if (view.lastLogin && player.lastLoginMs) profile["LastLogin"] = FormatTimestamp(*player.lastLoginMs);
    if (view.origination) profile["Origination"] = "CustomId";
    if (view.locations && player.location) {
        nlohmann::json location = {{"CountryCode", player.location->countryCode},
                                   {"ContinentCode", player.location->continentCode}};
        if (!player.location->city.empty()) location["City"] = player.location->city;
        if (player.location->latitude) location["Latitude"] = *player.location->latitude;
        if (player.location->longitude) location["Longitude"] = *player.location->longitude;
        profile["Locations"] = nlohmann::json::array({location});
    }
    return profile;
}

Outcome LoginWithCustomID(OperationContext& context, RequestReader& request) {
    const auto titleId = request.String("TitleId");
    const auto customId = request.String("CustomId");
    const bool createAccount = request.Bool("CreateAccount").value_or(false);
    auto params = request.Object("InfoRequestParameters");
    if (!titleId && !request.Failed()) request.Missing("TitleId");
    if (!customId && !request.Failed()) request.Missing("CustomId");
    if (customId &&
        (customId->empty() || Utf8Length(*customId) > kMaxCustomIdLength || !IsValidUtf8(*customId))) {
        request.Fail("CustomId", "The CustomId field must be 1 to " + std::to_string(kMaxCustomIdLength) +
                                     " characters of UTF-8 text.");
    }
    std::optional<InfoRequest> info;
    bool refused = false;
    if (params) info = ReadInfoRequest(*params, refused);
    if (refused) return ApiError::RequestViewConstraintParamsNotAllowed(AllowedProfileFlags());
    if (request.Failed()) return request.Error();
    if (*titleId != context.options.titleId) return ApiError::InvalidTitleId();

    std::optional<Location> location;
    if (context.options.locate) location = context.options.locate(context.clientAddress);
    const auto outcome = context.store.Login(*customId, createAccount, context.nowMs,
                                             context.options.ticketLifetime.count(), location);
    if (!outcome) return ApiError::AccountNotFound();

    const PlayerRecord& player = outcome->player;
    // Entity APIs are not served here, but official SDKs refuse a login without a token.
    nlohmann::json data = {
        {"SessionTicket", outcome->sessionTicket},
        {"PlayFabId", player.playFabId},
        {"NewlyCreated", outcome->newlyCreated},
        {"LastLoginTime",
         outcome->previousLoginMs ? FormatTimestamp(*outcome->previousLoginMs) : kNeverTimestamp},
        {"EntityToken",
         {{"EntityToken", Base64Encode(RandomHex(32))},
          {"TokenExpiration", FormatTimestamp(outcome->ticketExpiresMs)},
          {"Entity", {{"Id", player.entityId}, {"Type", "title_player_account"}}}}},
    };
    if (info) {
        context.caller = {player.id, player.playFabId};
        if (auto payload = CombinedPayload(context, *info, ""))
            data["InfoResultPayload"] = std::move(*payload);
    }
    return data;
}

Outcome GetTime(OperationContext& context, RequestReader&) {
    return nlohmann::json{{"Time", FormatTimestamp(context.nowMs)}};
}

Outcome GetPlayerCombinedInfo(OperationContext& context, RequestReader& request) {
    const auto playFabId = request.String("PlayFabId");
    auto params = request.Object("InfoRequestParameters");
    if (!params && !request.Failed()) request.Missing("InfoRequestParameters");
    std::optional<InfoRequest> info;
    bool refused = false;
    if (params) info = ReadInfoRequest(*params, refused);
    if (refused) return ApiError::RequestViewConstraintParamsNotAllowed(AllowedProfileFlags());
    if (request.Failed()) return request.Error();

    const std::string target = playFabId.value_or("");
    auto payload = CombinedPayload(context, *info, target);
    if (!payload) return ApiError::AccountNotFound();
    return nlohmann::json{{"PlayFabId", target.empty() ? context.caller.playFabId : target},
                          {"InfoResultPayload", std::move(*payload)}};
}

Outcome UpdateUserData(OperationContext& context, RequestReader& request) {
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<std::string> removals;
    if (const auto* data = request.Value("Data")) {
        if (!data->is_object()) {
            request.Fail("Data", "The Data field must be an object of strings.");
        } else if (data->size() > kUserDataKeysPerWrite) {
            request.Fail(
                "Data", "At most " + std::to_string(kUserDataKeysPerWrite) + " keys may be written at once.");
        } else {
            for (const auto& [rawKey, value] : data->items()) {
                const auto key = CheckKey(request, "Data", rawKey);
                if (!key) continue;
                if (value.is_null()) {
                    removals.push_back(*key);
                } else if (!value.is_string()) {
                    request.Fail("Data", "The value of " + *key + " must be a string.");
                } else if (value.get_ref<const std::string&>().size() > kMaxUserDataValueBytes) {
                    request.Fail("Data", "The value of " + *key + " is longer than " +
                                             std::to_string(kMaxUserDataValueBytes) + " bytes.");
                } else {
                    values.emplace_back(*key, value.get<std::string>());
                }
            }
        }
    }
    if (auto keys = request.StringList("KeysToRemove")) {
        for (const auto& rawKey : *keys) {
            if (auto key = CheckKey(request, "KeysToRemove", rawKey)) removals.push_back(*key);
        }
    }
    const auto permission = request.String("Permission");
    if (permission && *permission != "Public" && *permission != "Private") {
        request.Fail("Permission", "The Permission field must be Public or Private.");
    }
    if (request.Failed()) return request.Error();

    if (context.userDataWrites) {
        if (const int wait = context.userDataWrites->Take(context.caller.playerId, context.steadyNow)) {
            return ApiError::DataUpdateRateExceeded(wait);
        }
    }
    UserDataRefusal refusal = UserDataRefusal::None;
    const uint32_t version = context.store.WriteUserData(context.caller.playerId, values, removals,
                                                         permission && *permission == "Public", context.nowMs,
                                                         context.options.maxUserDataBytes, refusal);
    if (refusal == UserDataRefusal::TotalSizeExceeded) {
        return ApiError::TotalDataSizeExceeded(context.options.maxUserDataBytes);
    }
    return nlohmann::json{{"DataVersion", version}};
}

Outcome UpdateUserTitleDisplayName(OperationContext& context, RequestReader& request) {
    const auto name = request.String("DisplayName");
    if (!name && !request.Failed()) request.Missing("DisplayName");
    if (request.Failed()) return request.Error();
    // Surrounding space is dropped and the name stored in its normal form (NFKC), so that one name
    // has one spelling.
    std::string why;
    const auto normal = NormalizeDisplayName(*name, why);
    if (!normal) return ApiError::InvalidParams("DisplayName", why);
    const std::string& stored = *normal;
    const size_t length = Utf8Length(stored);
    if (length < kMinDisplayName || length > kMaxDisplayName) {
        return ApiError::InvalidParams("DisplayName", "The DisplayName field must be " +
                                                          std::to_string(kMinDisplayName) + " to " +
                                                          std::to_string(kMaxDisplayName) + " characters.");
    }
    if (!context.store.SetDisplayName(context.caller.playerId, stored)) return ApiError::NameNotAvailable();
    return nlohmann::json{{"DisplayName", stored}};
}

namespace {

// The other player named by FriendPlayFabId or FriendTitleDisplayName (exactly one of them).
// Nothing with `error` set otherwise.
std::optional<PlayerRecord> ReadFriend(OperationContext& context, RequestReader& request,
                                       std::optional<ApiError>& error) {
    const auto playFabId = request.String("FriendPlayFabId");
    const auto displayName = request.String("FriendTitleDisplayName");
    const auto username = request.String("FriendUsername");
    const auto email = request.String("FriendEmail");
    const int given = int(playFabId.has_value()) + int(displayName.has_value()) + int(username.has_value()) +
                      int(email.has_value());
    if (given != 1 && !request.Failed()) {
        request.Fail(
            "FriendPlayFabId",
            "Exactly one of FriendPlayFabId, FriendTitleDisplayName, FriendUsername and FriendEmail is "
            "required.");
    }
    if (request.Failed()) {
        error = request.Error();
        return std::nullopt;
    }
    // Accounts here have no user names or e-mail addresses, so those never match anyone.
    std::optional<PlayerRecord> player;
    if (playFabId) player = context.store.FindPlayer(*playFabId);
    if (displayName) player = context.store.FindPlayerByDisplayName(*displayName);
    if (!player) {
        error = ApiError::AccountNotFound();
        return std::nullopt;
    }
    if (player->id == context.caller.playerId) {
        error = ApiError::InvalidParams("FriendPlayFabId", "Players cannot be their own friends.");
        return std::nullopt;
    }
    return player;
}

}  // namespace

Outcome AddFriend(OperationContext& context, RequestReader& request) {
    std::optional<ApiError> error;
    const auto other = ReadFriend(context, request, error);
    if (!other) return *error;
    if (!context.store.AddFriend(context.caller.playerId, other->id)) return ApiError::UsersAlreadyFriends();
    return nlohmann::json{{"Created", true}};
}

Outcome RemoveFriend(OperationContext& context, RequestReader& request) {
    std::optional<ApiError> error;
    const auto other = ReadFriend(context, request, error);
    if (!other) return *error;
    // Removing someone who is not a friend changes nothing and is not an error.
    context.store.RemoveFriend(context.caller.playerId, other->id);
    return nlohmann::json::object();
}

}  // namespace nuxa::server
