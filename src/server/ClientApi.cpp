#include "server/ClientApi.h"

#include "engine/platform/Log.h"
#include "server/Operations.h"
#include "server/Timestamp.h"

namespace nuxa::server {
namespace {

using Operation = Outcome (*)(OperationContext&, RequestReader&);

struct Route {
    std::string_view name;
    Operation run;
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
};

ApiResponse Answer(const ApiError& error) {
    return {error.httpCode, error.ToJson(), error.error};
}

}  // namespace

ClientApi::ClientApi(std::shared_ptr<BackendStore> store, ServerOptions options)
    : store(std::move(store)), options(std::move(options)) {}

ApiResponse ClientApi::Handle(const ApiRequest& request) {
    const Route* route = nullptr;
    for (const auto& r : kRoutes) {
        if (r.name == request.operation) route = &r;
    }
    if (!route) return Answer(ApiError::UnknownOperation(std::string(request.operation)));
    if (request.body.size() > kMaxBodyBytes) return Answer(ApiError::RequestTooLarge(kMaxBodyBytes));

    try {
        OperationContext context{*store, options, NowMs(), {}, request.clientAddress};
        if (route->needsSession) {
            auto owner = store->Authenticate(std::string(request.sessionTicket), context.nowMs);
            if (!owner) return Answer(ApiError::NotAuthenticated());
            context.caller = std::move(*owner);
        }
        // An empty body counts as {} (GetTime is often sent without one). The parser stops at a
        // NUL as at the end of the text, so a NUL (never valid in JSON) would hide trailing bytes.
        nlohmann::json body = request.body.empty() ? nlohmann::json::object()
                                                   : nlohmann::json::parse(request.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || request.body.find('\0') != std::string_view::npos) {
            return Answer(ApiError::InvalidParams("request", "The request body must be a JSON object."));
        }
        RequestReader::Details details;
        RequestReader reader(body, details);
        Outcome outcome = route->run(context, reader);
        if (auto* error = std::get_if<ApiError>(&outcome)) return Answer(*error);
        nlohmann::json envelope = {
            {"code", 200}, {"status", "OK"}, {"data", std::move(std::get<nlohmann::json>(outcome))}};
        return {200, envelope.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "OK"};
    } catch (const std::exception& e) {
        Log::Error("BACKEND: " + std::string(request.operation) + " failed: " + e.what());
        return Answer(ApiError::Internal());
    }
}

}  // namespace nuxa::server
