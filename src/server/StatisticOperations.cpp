// Player statistics and the leaderboards built on them.
#include <algorithm>
#include <limits>
#include <set>

#include "engine/text/Text.h"
#include "server/ClientApi.h"
#include "server/DailyRun.h"
#include "server/Operations.h"

namespace nuxa::server {
namespace {

constexpr int kDefaultResults = 10;
// Also bounds the work in BoardJson, which may load one player for each entry.
constexpr int kMaxResults = 100;
constexpr size_t kMaxStatisticNameBytes = 128;
// Held as 64-bit values, so a posted number is checked against the 32-bit range before it is
// narrowed.
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// The name the client used and the name in the store are kept apart: statistic decides about daily
// resets, while stored is what the leaderboard queries must be given. They differ only for
// statistics that reset daily.
struct BoardRequest {
    std::string statistic;
    uint32_t version = 0;
    std::string stored;  // the store's name of that version's board
    int start = 0;
    int count = kDefaultResults;
    std::optional<ProfileView> profile;  // set when entries carry a profile
};

// Reads the fields the three leaderboard calls share. `error` is set when the request is refused.
std::optional<BoardRequest> ReadBoardRequest(OperationContext& context, RequestReader& request, bool hasStart,
                                             std::optional<ApiError>& error) {
    BoardRequest board;
    const auto name = request.String("StatisticName");
    // Missing is reported only while no other failure is recorded, so a failure already found is
    // not reported as an absent field.
    if (!name && !request.Failed()) request.Missing("StatisticName");
    if (hasStart) {
        const auto start = request.Integer("StartPosition", 0, kInt32Max);
        if (!start && !request.Failed()) request.Missing("StartPosition");
        // The fallback 0 matters only for a request that has failed, which is turned away below
        // before the board is used.
        board.start = static_cast<int>(start.value_or(0));
    }
    // More than the maximum is served as the maximum, as the service does.
    board.count = static_cast<int>(std::min<int64_t>(
        request.Integer("MaxResultsCount", 0, kInt32Max).value_or(kDefaultResults), kMaxResults));
    const bool specific = request.Bool("UseSpecificVersion").value_or(false);
    const auto version = request.Integer("Version", kInt32Min, kInt32Max);
    auto constraints = request.Object("ProfileConstraints");
    // Noted before the move in the next statement, after which constraints can no longer tell
    // whether the field was sent.
    const bool wantsProfile = constraints.has_value();
    auto view = ReadProfileView(std::move(constraints));
    // Nothing is looked up before this check. It also makes the dereference of name below valid,
    // since a missing name has been recorded as a failure.
    if (request.Failed()) {
        error = request.Error();
        return std::nullopt;
    }
    if (!view) {
        error = ApiError::RequestViewConstraintParamsNotAllowed(AllowedProfileFlags());
        return std::nullopt;
    }
    if (wantsProfile) board.profile = view;
    board.statistic = *name;
    // Must come before the version checks, which compare the request with it.
    board.version = CurrentVersion(context.store, context.options, board.statistic, context.nowMs);
    board.stored = board.statistic;
    if (ResetsDaily(context.options, board.statistic)) {
        // The current version and the one before it can be read, as on the service.
        if (specific) {
            // Asking for a specific version without naming one means version 0. A Version sent
            // without UseSpecificVersion is ignored.
            const int64_t wanted = version.value_or(0);
            // Compared as 64-bit integers, so that subtracting 1 from an unsigned version cannot
            // wrap. With current version 7, 7 and 6 are accepted, while 5 and 8 are refused.
            if (wanted != board.version && wanted != int64_t{board.version} - 1) {
                error = ApiError::LeaderboardVersionNotAvailable();
                return std::nullopt;
            }
            board.version = static_cast<uint32_t>(wanted);
        }
        // Built from the version chosen above, so yesterday's board is read when the previous
        // version was asked for.
        board.stored = VersionBoard(board.statistic, board.version);
    } else if (specific && version.value_or(0) != board.version) {
        error = ApiError::LeaderboardVersionNotAvailable();
        return std::nullopt;
    }
    return board;
}

nlohmann::json BoardJson(OperationContext& context, const BoardRequest& board,
                         const std::vector<RankedEntry>& entries) {
    // Made an array explicitly, so a board without entries is sent as [] and not as null.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& e : entries) {
        nlohmann::json entry = {{"PlayFabId", e.playFabId}, {"StatValue", e.value}, {"Position", e.position}};
        if (e.displayName) entry["DisplayName"] = *e.displayName;
        if (board.profile) {
            // One load for each entry, and only when profiles were requested. If the player cannot
            // be loaded, the entry stays in the list without a Profile.
            if (auto player = context.store.LoadPlayer(e.playerId)) {
                entry["Profile"] = ProfileJson(*player, *board.profile, context.options.titleId);
            }
        }
        list.push_back(std::move(entry));
    }
    nlohmann::json result = {{"Leaderboard", list}, {"Version", board.version}};
    if (ResetsDaily(context.options, board.statistic)) result["NextReset"] = FormatTimestamp(NextDayMs(context.nowMs));
    return result;
}

}  // namespace

Outcome GetPlayerStatistics(OperationContext& context, RequestReader& request) {
    const auto names = request.StringList("StatisticNames");
    // An absent list and an empty one differ: without the field there is no version filter, while
    // an empty list matches nothing and gives no statistics.
    std::optional<std::vector<std::pair<std::string, int64_t>>> versions;
    if (auto items = request.ObjectList("StatisticNameVersions")) {
        versions.emplace();
        for (auto& item : *items) {
            const auto name = item.String("StatisticName");
            const auto version = item.Integer("Version", 0, std::numeric_limits<uint32_t>::max());
            if (!name) item.Missing("StatisticName");
            if (!version) item.Missing("Version");
            if (name && version) versions->emplace_back(*name, *version);
        }
    }
    if (request.Failed()) return request.Error();

    nlohmann::json statistics = nlohmann::json::array();
    for (const auto& stored : context.store.ReadStatistics(context.caller.playerId)) {
        bool current = true;
        const StatisticItem s = AsPosted(context.store, context.options, stored, context.nowMs, current);
        // The version filter applies only when no names were sent; if both are present, the names
        // win. It does not test current, so a stored older version can be returned when asked for
        // by number. Without it, only current versions pass, narrowed to the names if there are
        // any.
        if (versions && !names) {
            const std::pair<std::string, int64_t> wanted{s.name, s.version};
            if (std::find(versions->begin(), versions->end(), wanted) == versions->end()) continue;
        } else if (!current || (names && std::find(names->begin(), names->end(), s.name) == names->end())) {
            continue;
        }
        statistics.push_back({{"StatisticName", s.name}, {"Value", s.value}, {"Version", s.version}});
    }
    return nlohmann::json{{"Statistics", statistics}};
}

Outcome UpdatePlayerStatistics(OperationContext& context, RequestReader& request) {
    std::vector<std::pair<std::string, int32_t>> values;
    std::set<std::string> seen;
    std::optional<std::string> duplicate;
    std::vector<std::pair<std::string, int64_t>> versions;
    auto items = request.ObjectList("Statistics");
    if (!items && !request.Failed()) request.Missing("Statistics");
    // The empty fallback skips the loop when the list is absent, leaving the recorded failure to
    // be returned after it.
    for (auto& item : items.value_or(std::vector<RequestReader>{})) {
        const auto name = item.String("StatisticName");
        const auto value = item.Integer("Value", kInt32Min, kInt32Max);
        const auto version = item.Integer("Version", 0, std::numeric_limits<uint32_t>::max());
        // A name that SanitizeUtf8 would change is refused, not stored in altered form. The
        // version separator is refused as well, because names made by VersionBoard go to the same
        // store and a posted name must not pass for one.
        if (!name) {
            item.Missing("StatisticName");
        } else if (name->empty() || name->size() > kMaxStatisticNameBytes || SanitizeUtf8(*name) != *name ||
                   name->find(kVersionSeparator) != std::string::npos) {
            item.Fail("StatisticName", "Statistic names must be 1 to " +
                                           std::to_string(kMaxStatisticNameBytes) + " bytes of UTF-8 text.");
        }
        if (!value) item.Missing("Value");
        // Goes on to the next item, as the values below may be dereferenced only when both exist;
        // the failure itself is returned after the loop.
        if (!name || !value) continue;
        // insert reports false for a name already seen. The duplicate is only remembered here, so
        // malformed fields anywhere in the list are reported ahead of it.
        if (!seen.insert(*name).second) duplicate = *name;
        values.emplace_back(*name, static_cast<int32_t>(*value));
        if (version) versions.emplace_back(*name, *version);
    }
    if (request.Failed()) return request.Error();
    if (duplicate) return ApiError::DuplicateStatisticName(*duplicate);
    // A named version must be the current one: an older one is closed (there is no grace period
    // after a reset here), a later one does not exist.
    for (const auto& [name, version] : versions) {
        // The lookup uses the posted name, so it has to happen before daily names are replaced
        // further down.
        const int64_t current = CurrentVersion(context.store, context.options, name, context.nowMs);
        if (version < current) return ApiError::StatisticVersionClosedForWrites(name);
        if (version > current) return ApiError::StatisticVersionInvalid(name);
    }
    // With client writes off, only the ranked statistics are closed; others can still be posted.
    // One ranked name refuses the whole request, before anything is written.
    if (!context.options.clientStatisticWrites) {
        const auto& ranked = context.options.rankedStatistics;
        for (const auto& [name, value] : values) {
            if (std::find(ranked.begin(), ranked.end(), name) != ranked.end())
                return ApiError::ClientStatisticsDisabled();
        }
    }
    // Replaces daily names in place with the current version's board, so today's value does not
    // touch yesterday's. This comes after the checks above, which need the plain names.
    for (auto& [name, value] : values) {
        if (ResetsDaily(context.options, name))
            name = VersionBoard(name, CurrentVersion(context.store, context.options, name, context.nowMs));
    }
    // All values go to the store in one call, under their final names.
    if (!context.store.WriteStatistics(context.caller.playerId, values)) {
        return ApiError::StatisticCountLimitExceeded(BackendStore::kMaxStatistics);
    }
    return nlohmann::json::object();
}

Outcome GetLeaderboard(OperationContext& context, RequestReader& request) {
    std::optional<ApiError> error;
    const auto board = ReadBoardRequest(context, request, true, error);
    // Each path of ReadBoardRequest that returns nothing has set error first; a new path there
    // must do the same, or this dereference is undefined.
    if (!board) return *error;
    return BoardJson(context, *board,
                     context.store.Leaderboard(board->stored, board->start, board->count));
}

Outcome GetLeaderboardAroundPlayer(OperationContext& context, RequestReader& request) {
    // Read before ReadBoardRequest, whose failure check then covers this field too.
    const auto playFabId = request.String("PlayFabId");
    std::optional<ApiError> error;
    const auto board = ReadBoardRequest(context, request, false, error);
    if (!board) return *error;
    // The caller is the default: an absent or empty id, or the caller's own, needs no lookup.
    SessionOwner target = context.caller;
    if (playFabId && !playFabId->empty() && *playFabId != context.caller.playFabId) {
        const auto player = context.store.FindPlayer(*playFabId);
        if (!player) return ApiError::AccountNotFound();
        target = {player->id, player->playFabId};
    }
    auto entries = context.store.LeaderboardAround(board->stored, target.playerId, board->count);
    if (!entries) {
        // A player without a value is reported on its own, at position 0 with value 0.
        entries.emplace();
        // A request for 0 results still gets an empty list, even for a player without a value.
        if (board->count > 0) {
            const auto player = context.store.LoadPlayer(target.playerId);
            // The fields are filled by position, so this must follow the order of members in
            // RankedEntry. The name is left out if the player cannot be loaded.
            entries->push_back(
                {target.playerId, target.playFabId, player ? player->displayName : std::nullopt, 0, 0});
        }
    }
    return BoardJson(context, *board, *entries);
}

Outcome GetFriendLeaderboard(OperationContext& context, RequestReader& request) {
    // Only friends made on this backend count; the platform options are read for their types.
    request.String("ExternalPlatformFriends");
    // The results are dropped on purpose: a field that fails to read is caught by the failure
    // check in ReadBoardRequest, so these reads must stay ahead of it.
    request.String("XboxToken");
    request.Bool("IncludeFacebookFriends");
    request.Bool("IncludeSteamFriends");
    std::optional<ApiError> error;
    const auto board = ReadBoardRequest(context, request, true, error);
    if (!board) return *error;
    return BoardJson(context, *board,
                     context.store.FriendLeaderboard(board->stored, context.caller.playerId, board->start,
                                                     board->count));
}

}  // namespace nuxa::server
