#include "services/playfab/HttpTransport.h"

#include <httplib.h>

#include <atomic>
#include <regex>

#include "services/playfab/RequestQueue.h"

namespace nuxa::playfab {
namespace {

constexpr const char* kSdkHeader = "NuxaStarSdk-" NUXA_VERSION;

}  // namespace

struct HttpTransport::Lane {
    std::unique_ptr<httplib::Client> client;  // used only on the queue's thread
    RequestQueue queue;                       // last: drained before the client goes
};

std::unique_ptr<HttpTransport> HttpTransport::Create(const std::string& baseUrl, HttpTransportOptions options,
                                                     std::string& error) {
    static const std::regex kUrl(R"(^(https?)://([A-Za-z0-9.\-]+|\[[0-9A-Fa-f:.]+\])(:[0-9]{1,5})?(/[^?#]*)?$)");
    std::smatch m;
    if (!std::regex_match(baseUrl, m, kUrl)) {
        error = "not an http:// or https:// address: " + baseUrl;
        return nullptr;
    }
    std::string prefix = m[4].str();
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    return std::unique_ptr<HttpTransport>(
        new HttpTransport(m[1].str() + "://" + m[2].str() + m[3].str(), prefix, std::move(options)));
}

HttpTransport::HttpTransport(std::string origin, std::string pathPrefix, HttpTransportOptions options)
    : origin(std::move(origin)), pathPrefix(std::move(pathPrefix)), options(std::move(options)) {
    const int count = 1 + std::max(1, this->options.readWorkers);
    for (int i = 0; i < count; ++i) {
        auto lane = std::make_unique<Lane>();
        lane->client = std::make_unique<httplib::Client>(this->origin);
        auto& client = *lane->client;
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);  // else Nagle holds the body back for the delayed ACK
        client.set_connection_timeout(this->options.timeout);
        client.set_read_timeout(this->options.timeout);
        client.set_write_timeout(this->options.timeout);
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
        client.enable_server_certificate_verification(this->options.verifyCertificate);
        if (!this->options.caCertFile.empty()) client.set_ca_cert_path(this->options.caCertFile);
#endif
        lanes.push_back(std::move(lane));
    }
}

HttpTransport::~HttpTransport() = default;

void HttpTransport::Send(TransportRequest request, Completion done) {
    Lane* lane = lanes[0].get();
    if (!request.ordered) {
        lane = lanes[1 + nextLane].get();
        nextLane = (nextLane + 1) % (lanes.size() - 1);
    }
    const std::string path = pathPrefix + "/Client/" + request.operation;
    const auto timeout = options.timeout;
    lane->queue.Push([lane, path, timeout, request = std::move(request), done = std::move(done)] {
        httplib::Headers headers = {{"X-PlayFabSDK", kSdkHeader}, {"X-ReportErrorAsSuccess", "true"}};
        if (!request.sessionTicket.empty()) headers.emplace("X-Authorization", request.sessionTicket);
        const auto started = std::chrono::steady_clock::now();
        auto result = lane->client->Post(path.c_str(), headers, request.body, "application/json");
        TransportResponse response;
        if (result) {
            response.httpStatus = result->status;
            response.body = std::move(result->body);
        } else {
            const auto error = result.error();
            const bool late = std::chrono::steady_clock::now() - started >= timeout;
            response.failureText = httplib::to_string(error);
            if (error == httplib::Error::ConnectionTimeout || (error == httplib::Error::Read && late)) {
                response.failure = TransportFailure::ConnectionTimeout;
                response.failureText = "no answer within " + std::to_string(timeout.count()) + " ms";
            } else if (error == httplib::Error::Connection) {
                response.failure = TransportFailure::ConnectionRefused;
            } else {
                response.failure = TransportFailure::SocketError;
            }
        }
        done(std::move(response));
    });
}

}  // namespace nuxa::playfab
