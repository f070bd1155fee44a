// The browser's HTTP transport: the same class as the desktop's, over the page's fetch. Answers
// and failures come back on the page's one thread, from the browser's own callbacks, and reach
// the game through the main-thread queue as the desktop's do. Ordered requests (writes) wait
// for the one before them, so they reach the server in the order sent.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <deque>
#include <memory>

#include "services/playfab/HttpTransport.h"

namespace nuxa::playfab {

// The page's fetch bounds the whole exchange itself, so nothing watches it from a thread.
class ExchangeWatchdog {};

namespace {

constexpr const char* kSdkHeader = "NuxaStarSdk-" NUXA_VERSION;

struct Exchange;

// The ordered requests not yet answered; shared with the exchanges so that an answer arriving
// after the transport is gone finds it still there.
struct OrderedLine {
    std::deque<Exchange*> waiting;
    bool busy = false;
};

struct Exchange {
    std::string url;
    std::string body;
    std::vector<std::string> headerText;
    std::vector<const char*> headers;  // name, value, ..., null
    std::chrono::milliseconds timeout;
    size_t maxReplyBytes = 0;
    double startedMs = 0;
    PlayFabTransport::Completion done;
    std::shared_ptr<OrderedLine> line;  // null for requests that may overtake each other
};

void Start(Exchange* exchange);

void Finished(emscripten_fetch_t* fetch) {
    auto* exchange = static_cast<Exchange*>(fetch->userData);
    TransportResponse response;
    if (fetch->status != 0 && fetch->numBytes > exchange->maxReplyBytes) {
        response.failure = TransportFailure::SocketError;
        response.failureText = "the answer is larger than " + std::to_string(exchange->maxReplyBytes) + " bytes";
    } else if (fetch->status != 0) {
        response.httpStatus = fetch->status;
        response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    } else {
        // A fetch that got no answer tells nothing more than that; the clock tells a time-out.
        const bool late = emscripten_get_now() - exchange->startedMs >= static_cast<double>(exchange->timeout.count());
        if (late) {
            response.failure = TransportFailure::ConnectionTimeout;
            response.failureText = "no answer within " + std::to_string(exchange->timeout.count()) + " ms";
        } else {
            response.failure = TransportFailure::ConnectionRefused;
            response.failureText = std::string("the browser could not reach the server (") + fetch->statusText + ")";
        }
    }
    emscripten_fetch_close(fetch);
    std::shared_ptr<OrderedLine> line = std::move(exchange->line);
    PlayFabTransport::Completion done = std::move(exchange->done);
    delete exchange;
    done(std::move(response));
    if (line) {
        line->busy = false;
        if (!line->waiting.empty()) {
            Exchange* next = line->waiting.front();
            line->waiting.pop_front();
            Start(next);
        }
    }
}

void Start(Exchange* exchange) {
    if (exchange->line) exchange->line->busy = true;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "POST");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestHeaders = exchange->headers.data();
    attr.requestData = exchange->body.data();
    attr.requestDataSize = exchange->body.size();
    attr.timeoutMSecs = static_cast<unsigned long>(exchange->timeout.count());
    attr.userData = exchange;
    attr.onsuccess = &Finished;
    attr.onerror = &Finished;
    exchange->startedMs = emscripten_get_now();
    emscripten_fetch(&attr, exchange->url.c_str());
}

}  // namespace

// One line of ordered requests; the other lanes of the desktop's transport have no use here.
struct HttpTransport::Lane {
    std::shared_ptr<OrderedLine> ordered = std::make_shared<OrderedLine>();
};

std::unique_ptr<HttpTransport> HttpTransport::Create(const std::string& baseUrl, HttpTransportOptions options,
                                                     std::string& error) {
    error = "not an http:// or https:// address: " + baseUrl;
    std::string scheme;
    for (const char* s : {"http://", "https://"}) {
        if (baseUrl.starts_with(s)) scheme = s;
    }
    if (scheme.empty() || baseUrl.size() == scheme.size() ||
        baseUrl.find_first_of("?# \t\r\n") != std::string::npos)
        return nullptr;
    const size_t slash = std::min(baseUrl.find('/', scheme.size()), baseUrl.size());
    std::string prefix = baseUrl.substr(slash);
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    error.clear();
    return std::unique_ptr<HttpTransport>(new HttpTransport(baseUrl.substr(0, slash), prefix, std::move(options)));
}

HttpTransport::HttpTransport(std::string origin, std::string pathPrefix, HttpTransportOptions options)
    : origin(std::move(origin)), pathPrefix(std::move(pathPrefix)), options(std::move(options)) {
    lanes.push_back(std::make_unique<Lane>());
}

HttpTransport::~HttpTransport() = default;

void HttpTransport::Send(TransportRequest request, Completion done) {
    auto* exchange = new Exchange;
    exchange->url = origin + pathPrefix + "/Client/" + request.operation;
    exchange->body = std::move(request.body);
    exchange->headerText = {"Content-Type", "application/json", "X-PlayFabSDK", kSdkHeader,
                            "X-ReportErrorAsSuccess", "true"};
    if (!request.sessionTicket.empty()) {
        exchange->headerText.push_back("X-Authorization");
        exchange->headerText.push_back(request.sessionTicket);
    }
    for (const std::string& text : exchange->headerText) exchange->headers.push_back(text.c_str());
    exchange->headers.push_back(nullptr);
    // The whole exchange's deadline: fetch has no separate connect and read times.
    exchange->timeout = options.deadline;
    exchange->maxReplyBytes = options.maxReplyBytes;
    exchange->done = std::move(done);
    if (!request.ordered) {
        Start(exchange);
        return;
    }
    exchange->line = lanes[0]->ordered;
    if (exchange->line->busy) {
        exchange->line->waiting.push_back(exchange);
    } else {
        Start(exchange);
    }
}

}  // namespace nuxa::playfab
