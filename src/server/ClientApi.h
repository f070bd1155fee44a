#pragma once
// The backend's request handler: one Client API call in (operation name, JSON body, session
// ticket), one envelope out ({"code":200,"status":"OK","data":{...}} or the error envelope).
// Transport-free, so the HTTP server and the game's in-process transport share it.
// Thread-safe: any number of threads may call Handle at once.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/BackendStore.h"
#include "server/RoundChecker.h"
#include "server/Timestamp.h"

namespace nuxa::server {

struct ServerOptions {
    std::string titleId;
    std::map<std::string, std::string> titleData;
    std::chrono::milliseconds ticketLifetime = std::chrono::hours(24);
    // Whether clients may post the ranked statistics themselves (the hosted service's title
    // setting, off there by default too). Off, only re-played ranked rounds write them; clients
    // may still post any other statistic.
    bool clientStatisticWrites = false;
    std::vector<std::string> rankedStatistics = {"League", "LeagueAssisted", "Daily", "DailyAssisted"};
    // Statistics whose version changes every day at 00:00 UTC (the version is the day).
    std::vector<std::string> dailyStatistics = {"Daily", "DailyAssisted"};
    // Ranked rounds (the StartRankedRound and SubmitRankedRound server functions).
    struct Ranked {
        std::shared_ptr<RoundChecker> checker;  // null: the functions are not offered
        std::chrono::milliseconds tokenLifetime = std::chrono::hours(24 * 7);
        // Clocks of the backend processes may differ this much.
        std::chrono::milliseconds clockAllowance = std::chrono::seconds(2);
        size_t maxRecordBytes = 1 << 20;
        int64_t maxTicks = int64_t{120} * 60 * 60;  // an hour of play
        size_t maxInputs = 200'000;
        std::function<uint32_t()> nextSeed;  // random unless set (tests)
        // The key of the daily seeds. Empty: one generated once and kept in the store.
        std::string dailySecret;
    };
    Ranked ranked;
    // A player's user data (keys and values together) may not grow past this.
    size_t maxUserDataBytes = 1'000'000;
    // User data writes per player: a burst of `burst`, refilled at that many per `period`. Off
    // unless set: the game's own embedded backend has one player; nuxa-backend sets the
    // service's rate (kServiceUserDataWrites).
    struct RateLimit {
        int burst = 10;
        std::chrono::milliseconds period = std::chrono::seconds(15);
    };
    static constexpr RateLimit kServiceUserDataWrites{10, std::chrono::seconds(15)};
    std::optional<RateLimit> userDataWrites;
    // Wall time is for what is stored or sent (timestamps, ticket expiry); rate limits run on the
    // monotonic clock, so a step of the system clock neither locks players out nor lets them
    // through. Tests replace either.
    std::function<int64_t()> wallClockMs = NowMs;
    std::function<std::chrono::steady_clock::time_point()> steadyClock = std::chrono::steady_clock::now;
    // Where a login comes from, by client address; without it profiles carry no locations.
    std::function<std::optional<Location>(const std::string& clientAddress)> locate;
};

struct ApiRequest {
    std::string_view operation;  // "LoginWithCustomID", from the path /Client/<operation>
    std::string_view body;
    std::string_view sessionTicket;  // the X-Authorization header, empty when absent
    std::string clientAddress;
};

struct ApiResponse {
    int httpStatus = 200;
    std::string body;
    std::string outcome;        // "OK" or the error name, for the request log
    int retryAfterSeconds = 0;  // for the Retry-After header of a throttled answer
};

// Counts writes per player in this process (each backend process counts its own).
class WriteLimiter {
public:
    explicit WriteLimiter(ServerOptions::RateLimit limit) : limit(limit) {}
    using Clock = std::chrono::steady_clock;
    // 0 when the write may go ahead, else the seconds until it may.
    int Take(int64_t playerId, Clock::time_point now);

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point updated;
    };
    ServerOptions::RateLimit limit;
    std::mutex mutex;
    std::unordered_map<int64_t, Bucket> buckets;
};

class ClientApi {
public:
    // Bodies larger than this are refused whole (10 values of 300,000 bytes fit with room).
    static constexpr size_t kMaxBodyBytes = 4 * 1024 * 1024;

    ClientApi(std::shared_ptr<BackendStore> store, ServerOptions options);

    ApiResponse Handle(const ApiRequest& request);

    BackendStore& Store() { return *store; }
    const ServerOptions& Options() const { return options; }

private:
    std::shared_ptr<BackendStore> store;
    ServerOptions options;
    std::unique_ptr<WriteLimiter> userDataWrites;  // null: no limit
};

}  // namespace nuxa::server
