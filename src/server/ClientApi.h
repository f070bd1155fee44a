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
#include <optional>
#include <string>
#include <string_view>

#include "server/BackendStore.h"

namespace nuxa::server {

struct ServerOptions {
    std::string titleId;
    std::map<std::string, std::string> titleData;
    std::chrono::milliseconds ticketLifetime = std::chrono::hours(24);
    // Whether clients may post statistics (the game posts its league score, so on by default).
    bool clientStatisticWrites = true;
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
    std::string outcome;  // "OK" or the error name, for the request log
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
};

}  // namespace nuxa::server
