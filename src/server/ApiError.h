#pragma once
// An error answer of the Client API: the fields of the service's error envelope
// ({"code","status","error","errorCode","errorMessage","errorDetails"}).
#include <map>
#include <string>
#include <vector>

namespace nuxa::server {

struct ApiError {
    // Also written into the body, so the real code survives there when the server answers 200
    // because the client asked for errors as success.
    int httpCode = 400;
    std::string status = "BadRequest";
    std::string error;
    // A default-constructed value has 0 here and an empty error name; the factories set both.
    int errorCode = 0;
    std::string message;
    // Messages grouped by the name of the offending field; one field can have several.
    std::map<std::string, std::vector<std::string>> details;
    int retryAfterSeconds = 0;  // set on throttling (429)

    static ApiError InvalidParams(std::map<std::string, std::vector<std::string>> details);
    static ApiError InvalidParams(const std::string& field, const std::string& message);
    static ApiError NotAuthenticated();
    static ApiError AccountNotFound();
    static ApiError InvalidTitleId();
    static ApiError NameNotAvailable();
    static ApiError InvalidContentType();
    static ApiError RequestTooLarge(size_t limitBytes);
    static ApiError MalformedRequest();
    static ApiError UnknownOperation(const std::string& operation);
    static ApiError RequestViewConstraintParamsNotAllowed(const std::string& allowed);
    static ApiError StatisticCountLimitExceeded(size_t limit);
    static ApiError DuplicateStatisticName(const std::string& name);
    static ApiError LeaderboardVersionNotAvailable();
    static ApiError ClientStatisticsDisabled();
    static ApiError ConcurrentRequestLimitExceeded(int retryAfterSeconds, const std::string& message);
    static ApiError TotalDataSizeExceeded(size_t limitBytes);
    static ApiError DataUpdateRateExceeded(int retryAfterSeconds);
    static ApiError UsersAlreadyFriends();
    static ApiError StatisticVersionClosedForWrites(const std::string& name);
    static ApiError StatisticVersionInvalid(const std::string& name);
    static ApiError Internal();

    // The envelope as JSON text.
    std::string ToJson() const;
};

}  // namespace nuxa::server
