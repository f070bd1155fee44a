#pragma once
// Sends Client API requests over HTTP, or HTTPS when the address starts with https://, from
// worker threads that keep their connection alive. Ordered requests (writes) share one worker,
// so they reach the server in the order sent; the others spread over the remaining workers.
// An exchange gives up when one read or write waits longer than `timeout`, or when the whole of
// it (connecting, sending, the answer to its last byte) takes longer than `deadline`, and
// reports either as ConnectionTimeout. An answer longer than `maxReplyBytes` is refused as a
// SocketError as soon as its length shows, without being kept.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "services/playfab/PlayFabTransport.h"

namespace nuxa::playfab {

class ExchangeWatchdog;

struct HttpTransportOptions {
    std::chrono::milliseconds timeout{10000};
    std::chrono::milliseconds deadline{15000};
    // The service's answers are a few kB; a leaderboard of 100 rows is about 30 kB.
    size_t maxReplyBytes = 8u << 20;
    int readWorkers = 2;
    std::string caCertFile;  // trust this certificate (a self-signed development server)
    bool verifyCertificate = true;
};

class HttpTransport : public PlayFabTransport {
public:
    // `baseUrl` is "http://host:port" or "https://host[:port]", optionally with a path prefix.
    // Null with `error` set when the address is not one of those.
    static std::unique_ptr<HttpTransport> Create(const std::string& baseUrl, HttpTransportOptions options,
                                                 std::string& error);
    ~HttpTransport() override;

    void Send(TransportRequest request, Completion done) override;

private:
    struct Lane;
    HttpTransport(std::string origin, std::string pathPrefix, HttpTransportOptions options);

    std::string origin;      // scheme://host:port
    std::string pathPrefix;  // "" or "/prefix"
    HttpTransportOptions options;
    std::unique_ptr<ExchangeWatchdog> watchdog;  // before the lanes: outlives their last exchange
    std::vector<std::unique_ptr<Lane>> lanes;    // [0]: ordered requests
    size_t nextLane = 0;
};

}  // namespace nuxa::playfab
