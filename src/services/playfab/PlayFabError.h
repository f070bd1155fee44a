#pragma once
// What an error callback receives: the service's error envelope, or a local failure of the
// transport in the same shape (codes 1 to 4, HttpCode 0), so callers handle both alike.
#include <map>
#include <string>
#include <vector>

namespace nuxa::playfab {

enum class PlayFabErrorCode {
    Success = 0,
    HostnameNotFound = 1,
    ConnectionTimeout = 2,
    ConnectionRefused = 3,
    SocketError = 4,
    InvalidParams = 1000,
    AccountNotFound = 1001,
    InvalidTitleId = 1004,
    UnknownError = 1039,
    NameNotAvailable = 1058,
    NotAuthenticated = 1074,
    ServiceUnavailable = 1123,
    InvalidContentType = 1144,
};

struct PlayFabError {
    int HttpCode = 0;
    std::string HttpStatus;
    int ErrorCode = 0;  // a PlayFabErrorCode value, or another code the service sent
    std::string ErrorName;
    std::string ErrorMessage;
    std::map<std::string, std::vector<std::string>> ErrorDetails;

    bool Is(PlayFabErrorCode code) const { return ErrorCode == static_cast<int>(code); }
    // One line for logs: name, code, message and details.
    std::string GenerateErrorReport() const;
};

}  // namespace nuxa::playfab
