#include "server/BackendHttpServer.h"

#include <httplib.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/text/Text.h"
#include "server/ApiError.h"
#include "server/ClientApi.h"
#include "server/StaticSite.h"

namespace nuxa::server {
namespace {

constexpr const char* kJson = "application/json";
// The last resort when even building an error envelope fails.
constexpr const char* kInternalErrorJson =
    R"({"code":500,"status":"InternalServerError","error":"UnknownError","errorCode":1039,)"
    R"("errorMessage":"An unexpected error occurred"})";

bool IsJsonContentType(const std::string& value) {
    const std::string type = value.substr(0, value.find(';'));
    std::string lower;
    for (char c : type) {
        if (c != ' ' && c != '\t') lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower == kJson;
}

void Reply(const httplib::Request& request, httplib::Response& response, int status, std::string body) {
    const bool asSuccess = request.get_header_value("X-ReportErrorAsSuccess") == "true";
    response.status = asSuccess ? 200 : status;
    response.set_content(std::move(body), kJson);
}

std::string NextRequestId() {
    static std::atomic<uint64_t> counter{0};
    char id[32];
    std::snprintf(id, sizeof id, "%016llx", static_cast<unsigned long long>(++counter));
    return id;
}

// Request paths come from the client: keep their control characters and broken UTF-8 out of the log.
std::string Printable(const std::string& text) {
    std::string out;
    for (char c : text.substr(0, 200)) out += std::iscntrl(static_cast<unsigned char>(c)) ? '?' : c;
    return SanitizeUtf8(out);
}

// The library's default also sets SO_REUSEPORT, which lets a second server listen on a port that
// is already taken, and the kernel then splits connections between the two.
void ListenerOptions(socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

// Whether something already listens on the address and port (a bind fails with EADDRINUSE).
bool PortTaken(const std::string& address, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
    bool inUse = false;
    for (addrinfo* a = found; a && !inUse; a = a->ai_next) {
        const int sock = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (sock < 0) continue;
        ListenerOptions(sock);
        inUse = bind(sock, a->ai_addr, a->ai_addrlen) != 0 && errno == EADDRINUSE;
        close(sock);
    }
    freeaddrinfo(found);
    return inUse;
}

// The library gives each connection a thread for as long as it lasts, so a fixed pool is held by
// as many clients that trickle a request in slowly. This pool grows instead (up to `maxThreads`),
// so an idle or slow connection costs a sleeping thread, not everyone's turn; threads beyond
// `keptThreads` leave after a while without work.
class ElasticPool : public httplib::TaskQueue {
public:
    ElasticPool(size_t keptThreads, size_t maxThreads) : state(std::make_shared<State>()) {
        state->kept = keptThreads;
        state->max = std::max(keptThreads, maxThreads);
    }
    ~ElasticPool() override { shutdown(); }

    void enqueue(std::function<void()> task) override {
        std::lock_guard lock(state->mutex);
        state->tasks.push_back(std::move(task));
        if (state->idle < state->tasks.size() && state->running < state->max) {
            ++state->running;
            // Detached: the state they share lives as long as the last of them.
            std::thread([s = state] { Work(*s); }).detach();
        }
        state->wake.notify_one();
    }

    // Lets the queued and running tasks finish, then returns once every thread has left.
    void shutdown() override {
        std::unique_lock lock(state->mutex);
        state->stopping = true;
        state->wake.notify_all();
        state->gone.wait(lock, [this] { return state->running == 0; });
    }

private:
    struct State {
        size_t kept = 0, max = 0, running = 0, idle = 0;
        bool stopping = false;
        std::mutex mutex;
        std::condition_variable wake, gone;
        std::deque<std::function<void()>> tasks;
    };

    static void Work(State& s) {
        std::unique_lock lock(s.mutex);
        while (true) {
            ++s.idle;
            const bool woken = s.wake.wait_for(lock, std::chrono::seconds(30),
                                               [&s] { return s.stopping || !s.tasks.empty(); });
            --s.idle;
            if (!s.tasks.empty()) {
                auto task = std::move(s.tasks.front());
                s.tasks.pop_front();
                lock.unlock();
                task();
                lock.lock();
                continue;
            }
            if (s.stopping || (!woken && s.running > s.kept)) break;
        }
        --s.running;
        s.gone.notify_all();
    }

    std::shared_ptr<State> state;
};

// The answer to a request the routes did not take, by the status the library chose.
ApiError UnansweredError(const httplib::Request& request, int status) {
    switch (status) {
        case 413:
            return ApiError::RequestTooLarge(ClientApi::kMaxBodyBytes);
        case 404:
        case 405:
            return ApiError::UnknownOperation(request.method + " " + request.path);
        default: {
            ApiError error = ApiError::MalformedRequest();
            if (status >= 400 && status < 500) error.httpCode = status;
            return error;
        }
    }
}

}  // namespace

BackendHttpServer::BackendHttpServer(std::shared_ptr<ClientApi> api, HttpServerOptions options)
    : api(std::move(api)), options(std::move(options)) {}

BackendHttpServer::~BackendHttpServer() {
    Stop();
}

bool BackendHttpServer::UsesTls() const {
    return !options.tlsCertFile.empty();
}

bool BackendHttpServer::Start(std::string& error) {
    if (options.tlsCertFile.empty() != options.tlsKeyFile.empty()) {
        error = "HTTPS needs both a certificate and a key";
        return false;
    }
    if (UsesTls()) {
        http = std::make_unique<httplib::SSLServer>(options.tlsCertFile.c_str(), options.tlsKeyFile.c_str());
    } else {
        http = std::make_unique<httplib::Server>();
    }
    if (!options.webRoot.empty()) {
        site = StaticSite::Open(options.webRoot, error);
        if (!site) return false;
    }
    if (!http->is_valid()) {
        error = "cannot load the certificate " + options.tlsCertFile + " or the key " + options.tlsKeyFile;
        return false;
    }
    const auto kept = static_cast<size_t>(std::max(1, options.threads));
    const auto max = static_cast<size_t>(std::max(options.threads, options.maxThreads));
    http->new_task_queue = [kept, max] { return new ElasticPool(kept, max); };
    // The default would close a kept-alive connection after 5 requests.
    http->set_keep_alive_max_count(100000);
    http->set_keep_alive_timeout(5);
    http->set_payload_max_length(ClientApi::kMaxBodyBytes);
    http->set_read_timeout(10);
    http->set_write_timeout(10);
    http->set_tcp_nodelay(true);
    listenSocket = -1;
    http->set_socket_options([this](socket_t sock) {
        ListenerOptions(sock);
        listenSocket = sock;
    });
    Route();
    if (site) RouteSite();

    addressInUse = false;
    port = options.port == 0 ? http->bind_to_any_port(options.bindAddress)
                             : (http->bind_to_port(options.bindAddress, options.port) ? options.port : -1);
    if (port <= 0) {
        const std::string where = options.bindAddress + ":" + std::to_string(options.port);
        addressInUse = options.port != 0 && PortTaken(options.bindAddress, options.port);
        error = addressInUse ? where + " is already in use (is another server running on that port?)"
                             : "cannot listen on " + where;
        return false;
    }
    // The library listens with a queue of 5; connections arriving faster than it accepts them
    // would be dropped and retried by the clients a second later. Listening again resizes it.
    if (listenSocket >= 0) ::listen(listenSocket, SOMAXCONN);
    auto ended = std::make_shared<std::atomic<bool>>(false);
    listener = std::thread([this, ended] {
        http->listen_after_bind();
        *ended = true;
    });
    // stop() is ignored until the loop runs, so a Stop right after Start would hang the join.
    while (!http->is_running() && !*ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Log::Info("BACKEND: listening on " + std::string(UsesTls() ? "https://" : "http://") +
              options.bindAddress + ":" + std::to_string(port));
    return true;
}

void BackendHttpServer::Route() {
    http->Post(R"(/Client/([A-Za-z]+))", [this](const httplib::Request& request,
                                                httplib::Response& response) {
        const auto started = std::chrono::steady_clock::now();
        const std::string operation = request.matches[1];
        response.set_header("X-RequestId", NextRequestId());
        ApiResponse answer;
        if (!IsJsonContentType(request.get_header_value("Content-Type"))) {
            const ApiError error = ApiError::InvalidContentType();
            answer = {error.httpCode, error.ToJson(), error.error};
        } else {
            answer = api->Handle(
                {operation, request.body, request.get_header_value("X-Authorization"), request.remote_addr});
        }
        const int status = answer.httpStatus;
        if (answer.retryAfterSeconds > 0)
            response.set_header("Retry-After", std::to_string(answer.retryAfterSeconds));
        Reply(request, response, status, std::move(answer.body));
        if (options.logRequests) {
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            char line[256];
            std::snprintf(line, sizeof line, "BACKEND: POST /Client/%s %d %s %.2f ms", operation.c_str(),
                          status, answer.outcome.c_str(), ms);
            Log::Info(line);
        }
    });
    // Anything the route above does not answer (other paths and methods, a body over the limit,
    // a request the library could not parse) still gets the service's envelope. The library calls
    // this outside its exception guard, so nothing may escape it.
    http->set_error_handler([this](const httplib::Request& request, httplib::Response& response) {
        if (!response.body.empty()) return;
        try {
            const ApiError error = UnansweredError(request, response.status);
            Reply(request, response, error.httpCode, error.ToJson());
            if (options.logRequests) {
                Log::Info("BACKEND: " + Printable(request.method) + " " + Printable(request.path) + " " +
                          std::to_string(error.httpCode) + " " + error.error);
            }
        } catch (...) {
            response.status = 500;
            response.set_content(kInternalErrorJson, kJson);
        }
    });
    http->set_exception_handler(
        [](const httplib::Request& request, httplib::Response& response, std::exception_ptr) {
            try {
                Reply(request, response, 500, ApiError::Internal().ToJson());
            } catch (...) {
                response.status = 500;
                response.set_content(kInternalErrorJson, kJson);
            }
        });
}

void BackendHttpServer::RouteSite() {
    http->Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        // API paths stay the API's, whatever the folder holds: the error handler answers them.
        if (request.path.starts_with("/Client/")) {
            response.status = 404;
            return;
        }
        const std::string& target = request.target.empty() ? request.path : request.target;
        StaticReply reply = site->Serve(target, request.get_header_value("Accept-Encoding"),
                                        request.get_header_value("If-None-Match"));
        response.status = reply.status;
        if (options.logRequests) {
            Log::Info("BACKEND: " + Printable(request.method) + " " + Printable(target) + " " +
                      std::to_string(reply.status));
        }
        if (reply.status == 404) {
            response.set_content("Not found\n", "text/plain; charset=utf-8");
            return;
        }
        if (reply.varies) response.set_header("Vary", "Accept-Encoding");
        response.set_header("Cache-Control", reply.cacheControl);
        response.set_header("ETag", reply.etag);
        if (reply.status != 200) return;
        if (!reply.contentEncoding.empty()) response.set_header("Content-Encoding", reply.contentEncoding);
        // Given as a provider of known length, which the library sends as it is: it would
        // otherwise compress text types once more.
        auto body = std::move(reply.body);
        response.set_content_provider(body->size(), reply.contentType,
                                      [body](size_t offset, size_t length, httplib::DataSink& sink) {
                                          return sink.write(body->data() + offset, length);
                                      });
    });
}

void BackendHttpServer::Stop() {
    if (!http) return;
    http->stop();
    if (listener.joinable()) listener.join();
    http.reset();
}

}  // namespace nuxa::server
