// The checking game has no HTTP client: a check contacts no server (the backend also gives it a
// network of its own and a filter that refuses sockets), so the transport the game's online
// code is linked against makes none, and the HTTP library stays out of the program.
#include "services/playfab/HttpTransport.h"

namespace nuxa::playfab {

class ExchangeWatchdog {};
struct HttpTransport::Lane {};

std::unique_ptr<HttpTransport> HttpTransport::Create(const std::string& baseUrl, HttpTransportOptions,
                                                     std::string& error) {
    error = "a check contacts no server (" + baseUrl + ")";
    return nullptr;
}

HttpTransport::HttpTransport(std::string origin, std::string pathPrefix, HttpTransportOptions options)
    : origin(std::move(origin)), pathPrefix(std::move(pathPrefix)), options(std::move(options)) {}

HttpTransport::~HttpTransport() = default;

void HttpTransport::Send(TransportRequest, Completion done) {
    done(TransportResponse{TransportFailure::ConnectionRefused, "a check contacts no server", 0, ""});
}

}  // namespace nuxa::playfab
