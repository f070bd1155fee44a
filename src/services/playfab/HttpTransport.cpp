/*
 * Sends backend requests as HTTP POSTs from several lanes, each with its own client and queue.
 * Create checks and splits the address, and the constructor builds the lanes. Send picks a lane
 * and queues the work, then Exchange runs there and turns the outcome into a TransportResponse for
 * the completion. The lanes share one watchdog, armed around each exchange to bound its whole
 * time.
 */
#include "services/playfab/HttpTransport.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>

#include "services/playfab/ExchangeWatchdog.h"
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
    error = "not an http:// or https:// address: " + baseUrl;
    std::string_view rest = baseUrl;
    std::string scheme;
    for (const char* s : {"http", "https"}) {
        if (rest.starts_with(std::string(s) + "://")) scheme = s;
    }
    if (scheme.empty()) return nullptr;
    rest.remove_prefix(scheme.size() + 3);
    // With no slash, find gives npos and the minimum takes the whole rest, which leaves the prefix
    // empty.
    const size_t slash = std::min(rest.find('/'), rest.size());
    std::string_view authority = rest.substr(0, slash);
    std::string prefix(rest.substr(slash));
    // The operation's path is appended to the prefix, so a query or fragment here would swallow
    // it.
    if (prefix.find_first_of("?#") != std::string::npos) return nullptr;
    size_t hostEnd = authority.size();
    if (authority.starts_with("[")) {
        hostEnd = authority.find(']');
        if (hostEnd == std::string_view::npos) return nullptr;
        // Steps past the bracket, so that only a port may follow. The colons inside an IPv6
        // address are why this form is handled apart.
        ++hostEnd;
    } else {
        hostEnd = std::min(authority.find(':'), authority.size());
        const auto host = authority.substr(0, hostEnd);
        if (host.empty() ||
            host.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.-") !=
                std::string_view::npos) {
            return nullptr;
        }
    }
    if (hostEnd < authority.size()) {
        const auto port = authority.substr(hostEnd);
        // A colon and one to five digits: the limit keeps stoi at 99999 or less, so it cannot
        // overflow. ":65535" passes and ":65536" does not.
        if (port.size() < 2 || port.size() > 6 || port[0] != ':' ||
            port.find_first_not_of("0123456789", 1) != std::string_view::npos ||
            std::stoi(std::string(port.substr(1))) > 65535) {
            return nullptr;
        }
    }
    // The trailing slashes go next, so that "/api/" joined with "/Client/" has no double slash and
    // a bare "/" becomes empty.
    error.clear();
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    return std::unique_ptr<HttpTransport>(
        new HttpTransport(scheme + "://" + std::string(authority), prefix, std::move(options)));
}

HttpTransport::HttpTransport(std::string origin, std::string pathPrefix, HttpTransportOptions options)
    : origin(std::move(origin)),
      pathPrefix(std::move(pathPrefix)),
      options(std::move(options)),
      watchdog(std::make_unique<ExchangeWatchdog>()) {
    // Lane 0 is for ordered requests and the rest for the others. At least one other is made even
    // for a readWorkers of 0, which Send relies on when it divides by lanes.size() - 1. The member
    // is read through this because the parameter of the same name has been moved from.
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
        // An empty path leaves the library's own choice of CA certificates.
        if (!this->options.caCertFile.empty()) client.set_ca_cert_path(this->options.caCertFile);
#endif
        lanes.push_back(std::move(lane));
    }
}

HttpTransport::~HttpTransport() = default;

namespace {

// One POST on a lane's client, bounded in time (each read, and the whole) and in answer length.
TransportResponse Exchange(httplib::Client& client, ExchangeWatchdog& watchdog, const std::string& path,
                           const TransportRequest& request, const HttpTransportOptions& options) {
    httplib::Request outgoing;
    outgoing.method = "POST";
    outgoing.path = path;
    outgoing.headers = {{"X-PlayFabSDK", kSdkHeader},
                        {"X-ReportErrorAsSuccess", "true"},
                        {"Content-Type", "application/json"}};
    if (!request.sessionTicket.empty()) outgoing.headers.emplace("X-Authorization", request.sessionTicket);
    outgoing.body = request.body;

    std::string body;
    bool tooLong = false;
    outgoing.response_handler = [&](const httplib::Response& answer) {
        if (!answer.has_header("Content-Length")) return true;
        // An announced length over the cap is refused before any of the body is read.
        const std::string length = answer.get_header_value("Content-Length");
        // The leading "0" makes an empty value parse as 0 instead of throwing, and a value of up
        // to 18 digits fits in 64 bits. A longer one is refused unparsed.
        tooLong = length.size() > 18 || std::stoull("0" + length) > options.maxReplyBytes;
        return !tooLong;
    };
    outgoing.content_receiver = [&](const char* data, size_t size, uint64_t, uint64_t) {
        // Counts what really arrives, which also covers an answer without a Content-Length. With a
        // cap of 100 and 60 bytes held, a piece of 50 is refused whole, while one of 40 still
        // fits.
        if (body.size() + size > options.maxReplyBytes) {
            tooLong = true;
            return false;
        }
        body.append(data, size);
        return true;
    };

    const auto started = std::chrono::steady_clock::now();
    // The deadline counts from before the connection is made, so connecting, sending and reading
    // share it.
    const uint64_t watch = watchdog.Arm(client, started + options.deadline);
    httplib::Response answer;
    httplib::Error error = httplib::Error::Success;
    const bool ok = client.send(outgoing, answer, error);
    // Must come before the lane's next exchange, which uses the same client and would otherwise be
    // cut by this deadline.
    const bool cut = watchdog.Disarm(watch);

    TransportResponse response;
    // True for any complete answer, whatever its status, so an HTTP 500 is passed on as a response
    // and not as a failure. It also wins over a cut that came just as the answer was complete.
    if (ok) {
        response.httpStatus = answer.status;
        response.body = std::move(body);
        return response;
    }
    const auto ms = [](std::chrono::milliseconds d) { return std::to_string(d.count()) + " ms"; };
    // The library reports both a read timeout and a dropped connection as Error::Read, so elapsed
    // time tells them apart. With a timeout of 10 s, a read error after 10.2 s is a timeout and
    // one after 0.3 s a socket error.
    const bool late = std::chrono::steady_clock::now() - started >= options.timeout;
    response.failureText = httplib::to_string(error);
    // Our own reasons are tested first: refusing the body or stopping the client also makes send
    // fail, with an error that does not name the cause.
    if (tooLong) {
        response.failure = TransportFailure::SocketError;
        response.failureText =
            "the answer is longer than " + std::to_string(options.maxReplyBytes) + " bytes";
    } else if (cut) {
        response.failure = TransportFailure::ConnectionTimeout;
        response.failureText = "no whole answer within " + ms(options.deadline);
    } else if (error == httplib::Error::ConnectionTimeout || (error == httplib::Error::Read && late)) {
        response.failure = TransportFailure::ConnectionTimeout;
        response.failureText = "no answer within " + ms(options.timeout);
    } else if (error == httplib::Error::Connection) {
        response.failure = TransportFailure::ConnectionRefused;
    } else {
        response.failure = TransportFailure::SocketError;
    }
    return response;
}

}  // namespace

void HttpTransport::Send(TransportRequest request, Completion done) {
    Lane* lane = lanes[0].get();
    if (!request.ordered) {
        // With four lanes nextLane runs 0, 1, 2, 0 and so picks lanes 1, 2, 3, 1; lane 0 is never
        // taken here. Requests spread this way may finish in another order than they were sent.
        lane = lanes[1 + nextLane].get();
        nextLane = (nextLane + 1) % (lanes.size() - 1);
    }
    const std::string path = pathPrefix + "/Client/" + request.operation;
    lane->queue.Push([this, lane, path, request = std::move(request), done = std::move(done)] {
        // The completion runs on the lane's queue thread, not the caller's, and holds up that lane
        // until it returns.
        done(Exchange(*lane->client, *watchdog, path, request, options));
    });
}

}  // namespace nuxa::playfab
