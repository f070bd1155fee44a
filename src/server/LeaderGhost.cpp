/*
 * Stores a player's best round as a JSON value in their user data and serves the one belonging to
 * a board's leader. KeepBestRound writes it and Get reads it back, both looking it up through Kept
 * under the key from KeyOf. There is one such value per player and statistic, so a newer version's
 * round overwrites the older one. Get therefore compares version and score with the board before
 * it answers.
 */
#include "server/LeaderGhost.h"

#include <limits>

#include "engine/platform/Log.h"
#include "engine/text/Packed.h"
#include "server/BackendStore.h"
#include "server/DailyRun.h"

namespace nuxa::server {
namespace {

using nlohmann::json;

constexpr const char* kEncoding = "zlib+base64";
constexpr size_t kMaxValueBytes = 300'000;  // a user data value's limit
constexpr size_t kMaxRecordBytes = 32u << 20;

std::string KeyOf(const std::string& statistic) {
    return "!BestRound." + statistic;
}

// Nothing when the key is absent or its value is not usable. Parsing is told not to throw, so
// broken JSON comes back as a discarded value that fails the is_object test.
std::optional<json> Kept(BackendStore& store, int64_t playerId, const std::string& statistic) {
    const std::string key = KeyOf(statistic);
    for (const auto& item : store.ReadUserData(playerId, false)) {
        if (item.key != key) continue;
        json kept = json::parse(item.value, nullptr, false);
        if (kept.is_object() && kept.value("Score", -1) >= 0 && kept.contains("Record") &&
            kept["Record"].is_string())
            return kept;
        return std::nullopt;
    }
    return std::nullopt;
}

// A refusal is an ordinary JSON result with an Error field, not the ApiError side of Outcome.
json Refused(const std::string& why) {
    return json{{"Error", why}};
}

}  // namespace

bool LeaderGhost::IsBoard(std::string_view statistic) {
    return statistic == "League" || statistic == "Daily";
}

bool LeaderGhost::KeepBestRound(BackendStore& store, int64_t playerId, const std::string& statistic,
                                uint32_t version, int32_t score, const std::string& record, int64_t nowMs,
                                size_t maxUserDataBytes) {
    if (!IsBoard(statistic)) return false;
    if (const auto kept = Kept(store, playerId, statistic)) {
        // A tie keeps the earlier round. With 500 kept for version 3, another 500 on version 3 is
        // turned away, but 400 on version 4 replaces it.
        if (kept->value("Version", 0u) == version && kept->value("Score", 0) >= score) return false;
    }
    const json value = {{"Score", score},
                        {"Version", version},
                        {"Encoding", kEncoding},
                        {"RecordBytes", record.size()},
                        {"Record", PackBytes(record)}};
    const std::string text = value.dump();
    // The limit applies to the whole JSON text. Base64 turns 3 bytes into 4, so a record may
    // compress to a little under 225,000 bytes.
    if (text.size() > kMaxValueBytes) {
        Log::Warning("BACKEND: the best round of a player on " + statistic +
                     " is not kept for its ghost: " + std::to_string(text.size()) + " bytes compressed");
        return false;
    }
    UserDataRefusal refusal = UserDataRefusal::None;
    store.WriteUserData(playerId, {{KeyOf(statistic), text}}, {}, false, nowMs, maxUserDataBytes, refusal);
    if (refusal != UserDataRefusal::None) {
        Log::Warning("BACKEND: the best round of a player on " + statistic +
                     " is not kept for its ghost: the player's data is full");
        return false;
    }
    return true;
}

Outcome LeaderGhost::Get(OperationContext& context, const json& parameter) {
    std::string statistic;
    if (parameter.is_object() && parameter.contains("StatisticName") &&
        parameter["StatisticName"].is_string())
        statistic = parameter["StatisticName"].get<std::string>();
    // A missing or non-string name leaves `statistic` empty and is refused here, so from this
    // point `parameter` is known to be an object.
    if (!IsBoard(statistic)) return Refused("only the League and Daily boards have leaders' ghosts");
    const bool daily = ResetsDaily(context.options, statistic);
    const uint32_t current = CurrentVersion(context.store, context.options, statistic, context.nowMs);
    uint32_t version = current;
    if (parameter.contains("Version")) {
        const json& asked = parameter["Version"];
        // The range is tested before narrowing, since 4294967296 would otherwise wrap to version
        // 0. A number written as 3.0 is refused as well, being a float to the parser.
        if (!asked.is_number_integer() || asked.get<int64_t>() < 0 ||
            asked.get<int64_t>() > std::numeric_limits<uint32_t>::max())
            return Refused("Version must be a whole number");
        version = static_cast<uint32_t>(asked.get<int64_t>());
    }
    // A daily board keeps its earlier days; another keeps only its current version.
    if (daily ? version > current : version != current)
        return Refused("only the current version's leader has a ghost");
    // Each day of a daily board is ranked under its own name from VersionBoard, the current day
    // included; other boards use the plain statistic name.
    const auto top = context.store.Leaderboard(daily ? VersionBoard(statistic, version) : statistic, 0, 1);
    if (top.empty()) return Refused("nobody is on the " + statistic + " board yet");
    const RankedEntry& leader = top.front();
    const auto kept = Kept(context.store, leader.playerId, statistic);
    // If the leader of day 10 has since had a round kept for day 11, the value now says version 11
    // and day 10 has no ghost. A leading score of 950 beside a kept 900 is refused too, as that
    // record is of another round.
    if (!kept || kept->value("Version", 0u) != version || kept->value("Score", -1) != leader.value)
        return Refused("the leader's round was not kept");
    // The record goes out still packed, exactly as stored. Kept has checked that "Record" exists,
    // which the const lookup below relies on.
    json answer = {{"StatisticName", statistic},
                   {"Version", version},
                   {"PlayFabId", leader.playFabId},
                   {"Score", leader.value},
                   {"Encoding", kEncoding},
                   {"Record", (*kept)["Record"]},
                   {"RecordBytes", kept->value("RecordBytes", 0)}};
    answer["DisplayName"] = leader.displayName ? json(*leader.displayName) : json(nullptr);
    return answer;
}

}  // namespace nuxa::server
