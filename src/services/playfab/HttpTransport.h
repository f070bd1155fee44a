#pragma once
// Sends Client API requests over HTTP, or HTTPS when the address starts with https://, from
// worker threads that keep their connection alive. Ordered requests (writes) share one worker,
// so they reach the server in the order sent; the others spread over the remaining workers.
// Every exchange gives up after the timeout and reports it as ConnectionTimeout.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "services/playfab/PlayFabTransport.h"

namespace nuxa::playfab {

struct HttpTransportOptions {
    std::chrono::milliseconds timeout{10000};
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
    std::vector<std::unique_ptr<Lane>> lanes;  // [0]: ordered requests
    size_t nextLane = 0;
};

}  // namespace nuxa::playfab
