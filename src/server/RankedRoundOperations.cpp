// The backend's server functions, reached through ExecuteCloudScript: ranked rounds. A round is
// handed out with a token and a seed (StartRankedRound); its record comes back with the token
// (SubmitRankedRound) and is re-played in a confined checking game; only the re-played score is
// ranked. The answer is kept by token, so a resend gets the same answer.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>

#include "engine/platform/Log.h"
#include "engine/text/Text.h"
#include "server/ClientApi.h"
#include "server/DailyRun.h"
#include "server/LeaderGhost.h"
#include "server/Operations.h"
#include "server/SecureRandom.h"
#include "server/Timestamp.h"

namespace nuxa::server {
namespace {

using nlohmann::json;

constexpr double kTicksPerSecond = 120.0;
// A check that began this long ago and never ended died with its process.
constexpr int64_t kStaleClaimMs = 120'000;
constexpr const char* kRankedMode = "endless";
constexpr const char* kLeague = "League";
// The title setting that ends an Endless round after that many crashes, and the record option
// that says which one a round was played with.
constexpr const char* kCrashLimitKey = "MaxCrashEndlessOpps";
constexpr const char* kCrashLimitOption = "crash-limit";
// Rounds played slower than full speed rank on boards of their own.
constexpr const char* kAssistedLeague = "LeagueAssisted";
constexpr const char* kAssistedDaily = "DailyAssisted";
// A daily round started after the day's first one: played, but not ranked.
constexpr const char* kDailyPracticeMode = "daily practice";

// What the backend reads of a record before handing it to a checker; the checker reads the
// rest (and its checksum) itself.
struct RecordHead {
    std::string build;
    std::optional<uint32_t> seed;
    std::map<std::string, std::string> options;
    std::optional<int64_t> ticks;
    size_t inputs = 0;
};

std::optional<RecordHead> ReadHead(std::string_view text) {
    if (!text.starts_with("nuxa-star round ")) return std::nullopt;
    RecordHead head;
    size_t at = text.find('\n');
    while (at != std::string_view::npos && at + 1 < text.size()) {
        const size_t next = text.find('\n', at + 1);
        const std::string_view line = text.substr(at + 1, next == std::string_view::npos ? next : next - at - 1);
        at = next;
        auto rest = [&](std::string_view word) { return std::string(line.substr(word.size())); };
        if (line.starts_with("build ")) {
            head.build = rest("build ");
        } else if (line.starts_with("seed ")) {
            try {
                const unsigned long long seed = std::stoull(rest("seed "));
                if (seed <= 0xffffffffull) head.seed = static_cast<uint32_t>(seed);
            } catch (const std::exception&) {
            }
        } else if (line.starts_with("option ")) {
            const std::string option = rest("option ");
            const size_t space = option.find(' ');
            head.options[option.substr(0, space)] = space == std::string::npos ? "" : option.substr(space + 1);
        } else if (line.starts_with("ticks ")) {
            try {
                head.ticks = std::stoll(rest("ticks "));
            } catch (const std::exception&) {
            }
        } else if (!line.empty() && line[0] >= '0' && line[0] <= '9') {
            ++head.inputs;
        }
    }
    if (head.build.empty() || !head.seed || !head.ticks) return std::nullopt;
    return head;
}

std::string Option(const RecordHead& head, const char* name) {
    auto it = head.options.find(name);
    return it == head.options.end() ? std::string() : it->second;
}

json Answer(const char* status, int64_t score, const std::string& reason, bool looksMachinePlayed = false) {
    json answer = {{"Status", status}, {"Score", score}, {"Reason", reason}};
    if (looksMachinePlayed) answer["LooksMachinePlayed"] = true;
    return answer;
}

json Rejected(const std::string& reason) {
    return Answer("rejected", 0, reason);
}

// The board of a re-played round of a mode: the assisted one when the re-play ran below full
// speed or the record asks for a lower speed, whatever the submission says besides.
const char* RankedStatistic(const std::string& summaryLine, const RecordHead& head, const std::string& mode) {
    const bool daily = mode == kDailyMode;
    const char* full = daily ? kDailyStatistic : kLeague;
    const char* assisted = daily ? kAssistedDaily : kAssistedLeague;
    const json summary = json::parse(summaryLine, nullptr, false);
    const json* speed =
        summary.is_object() && summary.contains("game_speed") ? &summary["game_speed"] : nullptr;
    if (speed && (!speed->is_number() || speed->get<double>() < 1)) return assisted;
    const std::string asked = Option(head, "game-speed");
    if (asked.empty()) return full;
    char* end = nullptr;
    const double value = std::strtod(asked.c_str(), &end);
    return end != asked.c_str() && value >= 1 ? full : assisted;
}

// A board keeps the player's best re-played score.
void RankScore(BackendStore& store, int64_t playerId, const char* statistic, int32_t score) {
    for (const auto& s : store.ReadStatistics(playerId)) {
        if (s.name == statistic && s.value >= score) return;
    }
    store.WriteStatistics(playerId, {{statistic, score}});
}

// A daily round counts for the day its token was issued, even when its record arrives after
// that day (a round kept while the server could not be reached). The first score stands.
// False when the player's round of that day was already ranked (this one is practice).
bool RankDailyScore(BackendStore& store, int64_t playerId, const char* statistic, int64_t day,
                    int32_t score) {
    const std::string board = VersionBoard(statistic, static_cast<uint32_t>(day));
    for (const auto& s : store.ReadStatistics(playerId)) {
        if (s.name == board) return false;
    }
    store.WriteStatistics(playerId, {{board, score}});
    return true;
}

struct Submission {
    std::string record;
    std::optional<int64_t> claimedScore;
};

// Everything the backend can tell without re-playing; nothing when the record passes.
std::optional<json> RefuseUnplayed(const ServerOptions& options, const RankedRound& round, const Submission& s,
                                   const RecordHead& head, int64_t nowMs) {
    if (head.inputs > options.ranked.maxInputs)
        return Rejected("the record holds too many input events (" + std::to_string(head.inputs) + "; at most " +
                        std::to_string(options.ranked.maxInputs) + ")");
    if (*head.ticks > options.ranked.maxTicks || *head.ticks < 0)
        return Rejected("the round is too long to be checked (" + std::to_string(*head.ticks) + " ticks; at most " +
                        std::to_string(options.ranked.maxTicks) + ")");
    if (*head.seed != round.seed) return Rejected("the record's seed is not the one the round was given");
    if (Option(head, "mode") != round.mode || Option(head, "scene") != "InGame" || !Option(head, "level").empty())
        return Rejected("the record is not of the round that was started (" + round.mode + ")");
    if (!Option(head, "autoplay").empty() || !Option(head, "script").empty()) return Rejected("played by the bot");
    // A settings file of its own could change the round (the ad network that grants a continue).
    if (!Option(head, "settings").empty()) return Rejected("the round was played with a settings file of its own");
    // The crash limit is this server's title data; a round played with another is another game.
    const auto ownLimit = options.titleData.find(kCrashLimitKey);
    if (head.options.contains(kCrashLimitOption) && ownLimit != options.titleData.end() &&
        Option(head, kCrashLimitOption) != ownLimit->second)
        return Rejected("the round was played with a crash limit of \"" + Option(head, kCrashLimitOption) +
                        "\", not this server's " + ownLimit->second);
    const double playedMs = double(*head.ticks) * 1000.0 / kTicksPerSecond;
    const double elapsedMs = double(nowMs - round.issuedMs) + double(options.ranked.clockAllowance.count());
    if (playedMs > elapsedMs) return Rejected("submitted faster than the round could have been played");
    (void)s;
    return std::nullopt;
}

// Judges the re-played summary line.
json JudgeReplay(const std::string& summaryLine, const Submission& s, bool& rank, int32_t& score) {
    rank = false;
    const json summary = json::parse(summaryLine, nullptr, false);
    if (summary.is_discarded() || !summary.is_object() || !summary.contains("score"))
        return Rejected("the re-play gave no summary");
    const int64_t replayed = summary.value("score", int64_t{0});
    if (summary.value("mode", std::string()) != kRankedMode) return Rejected("the re-play is not an Endless round");
    if (summary.value("continues", 0) > 1) return Rejected("more than one continue in a round");
    if (summary.value("result", std::string()) == "running") return Rejected("the round did not end in the record");
    if (s.claimedScore && *s.claimedScore != replayed)
        return Rejected("the re-play scores " + std::to_string(replayed) + ", not the " +
                        std::to_string(*s.claimedScore) + " the round claims");
    if (replayed < 0 || replayed > std::numeric_limits<int32_t>::max()) return Rejected("the score is out of range");
    rank = true;
    score = static_cast<int32_t>(replayed);
    return Answer("ranked", replayed, "", summary.value("looks_machine_played", false));
}

// Checks a submission of a round this process has claimed, and stores the answer. Nothing
// (and the claim released) when the checks are busy. A daily round counts for the day of
// `issuedMs`.
std::optional<json> Settle(BackendStore& store, const ServerOptions& options, const std::string& hash,
                           const RankedRound& round, const Submission& s, int64_t nowMs, bool& busy,
                           int64_t issuedMs) {
    busy = false;
    auto finish = [&](json answer) {
        store.FinishRankedRound(hash, answer.dump(), true, "");
        return answer;
    };
    if (s.record.size() > options.ranked.maxRecordBytes)
        return finish(Rejected("the record is too large (" + std::to_string(s.record.size()) + " bytes; at most " +
                               std::to_string(options.ranked.maxRecordBytes) + ")"));
    const auto head = ReadHead(s.record);
    if (!head) return finish(Rejected("not a round record"));
    if (auto refused = RefuseUnplayed(options, round, s, *head, nowMs)) return finish(*refused);

    const CheckOutcome checked = options.ranked.checker->Check(head->build, s.record);
    switch (checked.kind) {
        case CheckOutcome::Kind::UnknownBuild: {
            const json answer = Answer("pending", 0, "no checker for this build yet; it is checked when one is added");
            store.FinishRankedRound(hash, "", false, s.record);
            return answer;
        }
        case CheckOutcome::Kind::Busy:
            store.FinishRankedRound(hash, "", false, round.pendingRecord);
            busy = true;
            return std::nullopt;
        case CheckOutcome::Kind::Failed:
            return finish(Rejected(checked.reason));
        case CheckOutcome::Kind::Replayed:
            break;
    }
    bool rank = false;
    int32_t score = 0;
    json answer = JudgeReplay(checked.summary, s, rank, score);
    // The score first, then the answer: a check cut off between them is done again on a resend.
    if (rank) {
        const char* statistic = RankedStatistic(checked.summary, *head, round.mode);
        const auto day = static_cast<uint32_t>(DayOf(issuedMs));
        if (round.mode == kDailyMode) {
            // Only the day's counted round can lead its board.
            if (RankDailyScore(store, round.playerId, statistic, DayOf(issuedMs), score))
                LeaderGhost::KeepBestRound(store, round.playerId, statistic, day, score, s.record, nowMs,
                                           options.maxUserDataBytes);
            answer["Day"] = DayText(DayOf(issuedMs));
        } else {
            RankScore(store, round.playerId, statistic, score);
            LeaderGhost::KeepBestRound(store, round.playerId, statistic, store.StatisticVersion(statistic).value_or(0),
                                       score, s.record, nowMs, options.maxUserDataBytes);
        }
        answer["Statistic"] = statistic;
    }
    Log::Info("BACKEND: ranked round checked in " + std::to_string(checked.cpuSeconds) + " s CPU, " +
              std::to_string(checked.peakMemoryKb / 1024) + " MB: " + answer.value("Status", "") + " " +
              answer.value("Reason", ""));
    return finish(std::move(answer));
}

// The day's run: the day's seed for everyone; the first round a player starts on a day counts,
// the later ones are practice.
Outcome StartDailyRound(OperationContext& context) {
    const std::string token = RandomHex(32);
    const int64_t day = DayOf(context.nowMs);
    const uint32_t seed = DailySeed(context.options.ranked.dailySecret, day);
    const int64_t expires = context.nowMs + context.options.ranked.tokenLifetime.count();
    const bool first = context.store.IssueFirstRankedRound(Sha256Hex(token), context.caller.playerId, seed, kDailyMode,
                                                           kDailyPracticeMode, day * kDayMs, context.nowMs, expires);
    return json{{"Token", token},
                {"Seed", seed},
                {"Mode", kDailyMode},
                {"Day", DayText(day)},
                {"Practice", !first},
                {"StatisticName", kDailyStatistic},
                {"Version", day},
                {"NextDayAt", FormatTimestamp(NextDayMs(context.nowMs))},
                {"ExpiresAt", FormatTimestamp(expires)}};
}

// What the daily screen shows: the day, when the next begins (by the server's clock), whether the
// player has started the day's round, and the player's score and place today and yesterday.
Outcome GetDailyRun(OperationContext& context) {
    const int64_t day = DayOf(context.nowMs);
    json answer = {{"Day", DayText(day)},
                   {"StatisticName", kDailyStatistic},
                   {"Version", day},
                   {"Now", FormatTimestamp(context.nowMs)},
                   {"NextDayAt", FormatTimestamp(NextDayMs(context.nowMs))},
                   {"AttemptUsed", context.store.HasRankedRound(context.caller.playerId, kDailyMode, day * kDayMs)}};
    auto place = [&](int64_t ofDay) -> json {
        const std::string board = VersionBoard(kDailyStatistic, static_cast<uint32_t>(ofDay));
        const auto around = context.store.LeaderboardAround(board, context.caller.playerId, 1);
        if (!around || around->empty()) return nullptr;
        return {{"Score", around->front().value}, {"Position", around->front().position}};
    };
    answer["Today"] = place(day);
    answer["Yesterday"] = place(day - 1);
    return answer;
}

Outcome StartRankedRound(OperationContext& context, const json& parameter) {
    std::string mode = kRankedMode;
    if (parameter.is_object() && parameter.contains("Mode") && parameter["Mode"].is_string())
        mode = parameter["Mode"].get<std::string>();
    if (mode == kDailyMode) return StartDailyRound(context);
    if (mode != kRankedMode) return json{{"Error", "only Endless rounds are ranked"}};
    const std::string token = RandomHex(32);
    const uint32_t seed = context.options.ranked.nextSeed ? context.options.ranked.nextSeed()
                                                          : static_cast<uint32_t>(std::stoul(RandomHex(4), nullptr, 16));
    const int64_t expires = context.nowMs + context.options.ranked.tokenLifetime.count();
    context.store.IssueRankedRound(Sha256Hex(token), context.caller.playerId, seed, mode, context.nowMs, expires);
    return json{{"Token", token}, {"Seed", seed}, {"Mode", mode}, {"ExpiresAt", FormatTimestamp(expires)}};
}

Outcome SubmitRankedRound(OperationContext& context, const json& parameter) {
    Submission s;
    std::string token;
    if (parameter.is_object()) {
        if (parameter.contains("Token") && parameter["Token"].is_string()) token = parameter["Token"];
        if (parameter.contains("Record") && parameter["Record"].is_string()) s.record = parameter["Record"];
        if (parameter.contains("Score") && parameter["Score"].is_number_integer())
            s.claimedScore = parameter["Score"].get<int64_t>();
    }
    if (token.empty()) return Rejected("the submission has no round token");
    const std::string hash = Sha256Hex(token);
    auto round = context.store.FindRankedRound(hash);
    if (!round) return Rejected("not a round token of this server");
    // Refused without touching the round: another player must not use up someone's token.
    if (round->playerId != context.caller.playerId) return Rejected("the round token belongs to another player");
    if (round->result) return json::parse(*round->result);
    if (!context.store.ClaimRankedRound(hash, context.nowMs, context.nowMs - kStaleClaimMs)) {
        round = context.store.FindRankedRound(hash);
        if (round && round->result) return json::parse(*round->result);
        return ApiError::ConcurrentRequestLimitExceeded(2, "This round is being checked; retry in 2 s");
    }
    if (context.nowMs > round->expiresMs) {
        const json answer = Rejected("the round token has expired");
        context.store.FinishRankedRound(hash, answer.dump(), true, "");
        return answer;
    }
    if (round->mode == kDailyPracticeMode) {
        // Nothing is ranked, so nothing is re-played.
        json answer = Answer("practice", 0, "today's daily round was already played; this one was practice");
        answer["Day"] = DayText(DayOf(round->issuedMs));
        context.store.FinishRankedRound(hash, answer.dump(), true, "");
        return answer;
    }
    if (s.record.empty()) s.record = round->pendingRecord;
    bool busy = false;
    auto answer = Settle(context.store, context.options, hash, *round, s, context.nowMs, busy, round->issuedMs);
    if (busy) {
        return ApiError::ConcurrentRequestLimitExceeded(
            1, "All " + std::to_string(context.options.ranked.checker->Slots()) + " round checks are busy; retry in 1 s");
    }
    return *answer;
}

}  // namespace

Outcome ExecuteCloudScript(OperationContext& context, RequestReader& request) {
    const auto name = request.String("FunctionName");
    if (!name && !request.Failed()) request.Missing("FunctionName");
    request.String("RevisionSelection");
    request.Integer("SpecificRevision", 0, std::numeric_limits<int32_t>::max());
    request.Bool("GeneratePlayStreamEvent");
    if (request.Failed()) return request.Error();
    const json* parameter = request.Value("FunctionParameter");
    const json none = json::object();

    const auto started = std::chrono::steady_clock::now();
    json result = {{"FunctionName", *name}, {"Revision", 0}, {"Logs", json::array()}, {"APIRequestsIssued", 0},
                   {"HttpRequestsIssued", 0}, {"MemoryConsumedBytes", 0}};
    const bool offered = context.options.ranked.checker != nullptr;
    Outcome outcome;
    if (offered && *name == "StartRankedRound") {
        outcome = StartRankedRound(context, parameter ? *parameter : none);
    } else if (offered && *name == "GetDailyRun") {
        outcome = GetDailyRun(context);
    } else if (offered && *name == "SubmitRankedRound") {
        outcome = SubmitRankedRound(context, parameter ? *parameter : none);
    } else if (*name == "GetLeaderGhost") {
        outcome = LeaderGhost::Get(context, parameter ? *parameter : none);
    } else {
        result["Error"] = {{"Error", "CloudScriptNotFound"},
                           {"Message", "No function named " + *name + " was found to execute"}};
    }
    if (auto* error = std::get_if<ApiError>(&outcome)) return *error;
    if (auto* value = std::get_if<json>(&outcome); value && !value->is_null()) result["FunctionResult"] = *value;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    result["ExecutionTimeSeconds"] = seconds;
    result["ProcessorTimeSeconds"] = seconds;
    return result;
}

int RecheckPendingRankedRounds(BackendStore& store, const ServerOptions& options) {
    if (!options.ranked.checker) return 0;
    int settled = 0;
    for (const std::string& hash : store.PendingRankedRounds()) {
        auto round = store.FindRankedRound(hash);
        if (!round || round->result || round->pendingRecord.empty()) continue;
        const auto head = ReadHead(round->pendingRecord);
        if (head && !options.ranked.checker->VerifierFor(head->build)) continue;
        const int64_t now = options.wallClockMs();
        if (!store.ClaimRankedRound(hash, now, now - kStaleClaimMs)) continue;
        bool busy = false;
        // Its submission time was when it arrived; the time check passed then.
        RankedRound asIssued = *round;
        asIssued.issuedMs = std::numeric_limits<int64_t>::min() / 4;
        Settle(store, options, hash, asIssued, {round->pendingRecord, std::nullopt}, now, busy, round->issuedMs);
        if (!busy) ++settled;
    }
    return settled;
}

}  // namespace nuxa::server
