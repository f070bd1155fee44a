/*
 * Answers one API call: looks the operation up in a fixed table, checks the session where the
 * route asks for one, parses the body and wraps the operation's outcome in a JSON envelope.
 * Refusals on the way leave through Answer, and exceptions end as internal errors. Concurrent
 * calls share the store, the options and the write limiter, which guards its buckets with its own
 * mutex; what belongs to one call travels in its OperationContext.
 */
#include "server/ClientApi.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "server/DailyRun.h"
#include "server/Operations.h"
#include "server/Timestamp.h"

namespace nuxa::server {
namespace {

using Operation = Outcome (*)(OperationContext&, RequestReader&);

struct Route {
    std::string_view name;
    Operation run;
    // When true, Handle fills context.caller before `run`; when false, `run` must not count on a
    // caller.
    bool needsSession;
};

constexpr Route kRoutes[] = {
    {"LoginWithCustomID", LoginWithCustomID, false},
    {"GetTime", GetTime, true},
    {"GetPlayerCombinedInfo", GetPlayerCombinedInfo, true},
    {"UpdateUserData", UpdateUserData, true},
    {"UpdateUserTitleDisplayName", UpdateUserTitleDisplayName, true},
    {"GetPlayerStatistics", GetPlayerStatistics, true},
    {"UpdatePlayerStatistics", UpdatePlayerStatistics, true},
    {"GetLeaderboard", GetLeaderboard, true},
    {"GetLeaderboardAroundPlayer", GetLeaderboardAroundPlayer, true},
    {"GetFriendLeaderboard", GetFriendLeaderboard, true},
    {"AddFriend", AddFriend, true},
    {"RemoveFriend", RemoveFriend, true},
    {"ExecuteCloudScript", ExecuteCloudScript, true},
};

ApiResponse Answer(const ApiError& error) {
    return {error.httpCode, error.ToJson(), error.error, error.retryAfterSeconds};
}

}  // namespace

ClientApi::ClientApi(std::shared_ptr<BackendStore> store, ServerOptions options)
    : store(std::move(store)), options(std::move(options)) {
    // `this->` matters here: the parameters of the same names have already been moved from.
    if (this->options.userDataWrites)
        userDataWrites = std::make_unique<WriteLimiter>(*this->options.userDataWrites);
    // Settled once, before any call is handled, so that Handle only ever reads the options.
    if (this->options.ranked.checker)
        this->options.ranked.dailySecret = DailySecret(*this->store, this->options.ranked.dailySecret);
}

// A token bucket per player, refilled by elapsed time instead of a timer. With a burst of 10 per
// 15 s a token returns every 1.5 s, so a player with an empty bucket is told to wait 2 s.
int WriteLimiter::Take(int64_t playerId, Clock::time_point now) {
    const double perMs = double(limit.burst) / double(std::max<int64_t>(1, limit.period.count()));
    const auto elapsedMs = [now](const Bucket& b) {
        return std::chrono::duration<double, std::milli>(now - b.updated).count();
    };
    std::lock_guard lock(mutex);
    // Sweeping only past this size keeps the usual call from walking the whole map under the lock.
    if (buckets.size() > 100'000) {
        // Full buckets are no different from absent ones.
        std::erase_if(buckets, [&](const auto& b) {
            return b.second.tokens + elapsedMs(b.second) * perMs >= limit.burst;
        });
    }
    // An existing bucket is left as it is; a new one starts full, so a player's first write
    // passes.
    auto [it, added] = buckets.try_emplace(playerId, Bucket{double(limit.burst), now});
    Bucket& bucket = it->second;
    bucket.tokens = std::min<double>(limit.burst, bucket.tokens + elapsedMs(bucket) * perMs);
    bucket.updated = now;
    if (bucket.tokens >= 1) {
        bucket.tokens -= 1;
        return 0;
    }
    // A refused write takes no token, so retrying does not lengthen the wait. The result is at
    // least 1 because 0 means the write may go ahead.
    return std::max(1, static_cast<int>(std::ceil((1 - bucket.tokens) / perMs / 1000.0)));
}

ApiResponse ClientApi::Handle(const ApiRequest& request) {
    const Route* route = nullptr;
    for (const auto& r : kRoutes) {
        if (r.name == request.operation) route = &r;
    }
    if (!route) return Answer(ApiError::UnknownOperation(std::string(request.operation)));
    // Checked before the session lookup and the parse, so an oversized body costs neither.
    if (request.body.size() > kMaxBodyBytes) return Answer(ApiError::RequestTooLarge(kMaxBodyBytes));

    try {
        // Both clocks are read once, so the session check and the operation work from the same
        // moment.
        OperationContext context{*store,
                                 options,
                                 options.wallClockMs(),
                                 options.steadyClock(),
                                 {},
                                 request.clientAddress,
                                 userDataWrites.get()};
        if (route->needsSession) {
            auto owner = store->Authenticate(std::string(request.sessionTicket), context.nowMs);
            if (!owner) return Answer(ApiError::NotAuthenticated());
            context.caller = std::move(*owner);
        }
        // An empty body counts as {} (GetTime is often sent without one). The parser stops at a
        // NUL as at the end of the text, so a NUL (never valid in JSON) would hide trailing bytes.
        nlohmann::json body = request.body.empty() ? nlohmann::json::object()
                                                   : nlohmann::json::parse(request.body, nullptr, false);
        // With exceptions turned off, the parser reports bad JSON as a discarded value, which has
        // to be tested for here.
        if (body.is_discarded() || !body.is_object() || request.body.find('\0') != std::string_view::npos) {
            return Answer(ApiError::InvalidParams("request", "The request body must be a JSON object."));
        }
        RequestReader::Details details;
        RequestReader reader(body, details);
        Outcome outcome = route->run(context, reader);
        if (auto* error = std::get_if<ApiError>(&outcome)) return Answer(*error);
        nlohmann::json envelope = {
            {"code", 200}, {"status", "OK"}, {"data", std::move(std::get<nlohmann::json>(outcome))}};
        // Invalid UTF-8 in stored text is replaced by U+FFFD; the default handler would throw and
        // fail the whole answer.
        return {200, envelope.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "OK"};
    } catch (const std::exception& e) {
        // The exception's text goes to the log only; the client gets the general internal error.
        Log::Error("BACKEND: " + std::string(request.operation) + " failed: " + e.what());
        return Answer(ApiError::Internal());
    }
}

}  // namespace nuxa::server
