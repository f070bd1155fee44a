#include "server/ApiError.h"

#include <nlohmann/json.hpp>

namespace nuxa::server {
namespace {

// Leaves details empty and retryAfterSeconds at 0, which ToJson reads as "leave these out". The
// status and error arguments are both strings side by side, so swapping them still compiles.
ApiError Make(int httpCode, std::string status, std::string error, int errorCode, std::string message) {
    ApiError e;
    e.httpCode = httpCode;
    e.status = std::move(status);
    e.error = std::move(error);
    e.errorCode = errorCode;
    e.message = std::move(message);
    return e;
}

}  // namespace

ApiError ApiError::InvalidParams(std::map<std::string, std::vector<std::string>> details) {
    ApiError e = Make(400, "BadRequest", "InvalidParams", 1000, "Invalid input parameters");
    e.details = std::move(details);
    return e;
}

ApiError ApiError::InvalidParams(const std::string& field, const std::string& message) {
    // The single braced argument selects the map overload, so this does not call itself. For
    // example, ("Name", "too short") gives details of {"Name": ["too short"]}.
    return InvalidParams({{field, {message}}});
}

ApiError ApiError::NotAuthenticated() {
    return Make(401, "Unauthorized", "NotAuthenticated", 1074,
                "This API method does not allow anonymous callers.");
}

ApiError ApiError::AccountNotFound() {
    return Make(400, "BadRequest", "AccountNotFound", 1001, "User not found");
}

ApiError ApiError::InvalidTitleId() {
    return Make(400, "BadRequest", "InvalidTitleId", 1004, "Invalid title id");
}

ApiError ApiError::NameNotAvailable() {
    return Make(400, "BadRequest", "NameNotAvailable", 1058, "Name not available");
}

ApiError ApiError::InvalidContentType() {
    return Make(400, "BadRequest", "InvalidContentType", 1144, "Content-Type must be application/json");
}

// Shares its error name and number 1000 with InvalidParams and MalformedRequest, so only the HTTP
// code and the message tell the three apart.
ApiError ApiError::RequestTooLarge(size_t limitBytes) {
    return Make(413, "RequestEntityTooLarge", "InvalidParams", 1000,
                "The request body is larger than " + std::to_string(limitBytes) + " bytes");
}

// The server also uses this for other 4xx statuses chosen by the library, and overwrites httpCode
// with that status before serializing.
ApiError ApiError::MalformedRequest() {
    return Make(400, "BadRequest", "InvalidParams", 1000, "The HTTP request is malformed");
}

// The text may be more than an operation name: for unrouted requests the server passes the method
// and path, such as "GET /foo", straight from the client.
ApiError ApiError::UnknownOperation(const std::string& operation) {
    return Make(404, "NotFound", "NotFound", 1131, "Unknown API method: " + operation);
}

ApiError ApiError::RequestViewConstraintParamsNotAllowed(const std::string& allowed) {
    return Make(400, "BadRequest", "RequestViewConstraintParamsNotAllowed", 1303,
                "Requested view constraints are not allowed. Allowed: " + allowed);
}

ApiError ApiError::StatisticCountLimitExceeded(size_t limit) {
    return Make(400, "BadRequest", "StatisticCountLimitExceeded", 1203,
                "The title may not have more than " + std::to_string(limit) + " statistics");
}

ApiError ApiError::DuplicateStatisticName(const std::string& name) {
    return Make(400, "BadRequest", "DuplicateStatisticName", 1253,
                "Statistic listed more than once: " + name);
}

ApiError ApiError::LeaderboardVersionNotAvailable() {
    return Make(400, "BadRequest", "LeaderboardVersionNotAvailable", 1277,
                "Leaderboard version not available");
}

ApiError ApiError::ClientStatisticsDisabled() {
    return Make(403, "Forbidden", "APINotEnabledForGameClientAccess", 1082,
                "The title does not allow clients to post player statistics");
}

ApiError ApiError::ConcurrentRequestLimitExceeded(int retryAfterSeconds, const std::string& message) {
    ApiError e = Make(429, "TooManyRequests", "APIConcurrentRequestLimitExceeded", 1342, message);
    e.retryAfterSeconds = retryAfterSeconds;
    return e;
}

ApiError ApiError::TotalDataSizeExceeded(size_t limitBytes) {
    return Make(400, "BadRequest", "TotalDataSizeExceeded", 1186,
                "A player's keys and values may not take more than " + std::to_string(limitBytes) + " bytes");
}

ApiError ApiError::DataUpdateRateExceeded(int retryAfterSeconds) {
    ApiError e =
        Make(429, "TooManyRequests", "DataUpdateRateExceeded", 1287,
             "The player's data is written too often; retry in " + std::to_string(retryAfterSeconds) + " s");
    // Kept as a number beside the message text, so 30 yields both "retry in 30 s" and a
    // retryAfterSeconds field of 30.
    e.retryAfterSeconds = retryAfterSeconds;
    return e;
}

ApiError ApiError::UsersAlreadyFriends() {
    return Make(400, "BadRequest", "UsersAlreadyFriends", 1183, "The players are already friends");
}

ApiError ApiError::StatisticVersionClosedForWrites(const std::string& name) {
    return Make(400, "BadRequest", "StatisticVersionClosedForWrites", 1197,
                "That version of " + name + " no longer accepts writes");
}

ApiError ApiError::StatisticVersionInvalid(const std::string& name) {
    return Make(400, "BadRequest", "StatisticVersionInvalid", 1198, "No such version of " + name);
}

// The server's hand-written fallback JSON repeats these values, so a change here must be made
// there too.
ApiError ApiError::Internal() {
    return Make(500, "InternalServerError", "UnknownError", 1039, "An unexpected error occurred");
}

std::string ApiError::ToJson() const {
    // The list of string-keyed pairs becomes a JSON object. Its "code" comes from httpCode as it
    // stands now, including any change made after the factory returned.
    nlohmann::json j = {{"code", httpCode},
                        {"status", status},
                        {"error", error},
                        {"errorCode", errorCode},
                        {"errorMessage", message}};
    // Each field name becomes a key holding an array of messages, and the key is absent when there
    // are no details.
    if (!details.empty()) j["errorDetails"] = details;
    // Zero means no wait was given, so zero and negative values are not written.
    if (retryAfterSeconds > 0) j["retryAfterSeconds"] = retryAfterSeconds;
    // Messages may quote a path or key sent by the client, which need not be UTF-8.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace nuxa::server
