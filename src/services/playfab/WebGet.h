#pragma once
// A plain HTTP(S) GET of a whole address, waiting for the answer on the calling thread (the
// game's connection check). Not for the backend's API, which goes through a transport.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace nuxa::playfab {

struct WebAnswer {
    int status = 0;
    std::string body;  // at most the first `keepBytes` of it
};

struct WebGetLimits {
    std::chrono::milliseconds timeout{5000};   // each of connecting and every read
    std::chrono::milliseconds deadline{8000};  // the whole exchange
    size_t keepBytes = 64 * 1024;              // the rest of a longer body is not read
};

// The answer, or nothing when the address is not an http(s) address, nothing answered in time
// or the whole answer took longer than the deadline. Redirects are not followed.
std::optional<WebAnswer> WebGet(const std::string& url, WebGetLimits limits = {});

}  // namespace nuxa::playfab
