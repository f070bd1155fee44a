#pragma once
// A plain HTTP(S) GET of a whole address, waiting for the answer on the calling thread (the
// game's connection check). Not for the backend's API, which goes through a transport.
#include <chrono>
#include <optional>
#include <string>

namespace nuxa::playfab {

struct WebAnswer {
    int status = 0;
    std::string body;
};

// The answer, or nothing when the address is not an http(s) address or nothing answered within
// the time (each of connecting and reading). Redirects are not followed.
std::optional<WebAnswer> WebGet(const std::string& url,
                                std::chrono::seconds timeout = std::chrono::seconds(5));

}  // namespace nuxa::playfab
