#include "server/BackendHttpServer.h"

#include <httplib.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>

#include "engine/platform/Log.h"
#include "server/ApiError.h"
#include "server/ClientApi.h"

namespace nuxa::server {
namespace {

constexpr const char* kJson = "application/json";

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

// Request paths come from the client: keep their control characters out of the log.
std::string Printable(const std::string& text) {
    std::string out;
    for (char c : text.substr(0, 200)) out += std::iscntrl(static_cast<unsigned char>(c)) ? '?' : c;
    return out;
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
    if (!http->is_valid()) {
        error = "cannot load the certificate " + options.tlsCertFile + " or the key " + options.tlsKeyFile;
        return false;
    }
    const int threads = options.threads;
    http->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    // The default would close a kept-alive connection after 5 requests.
    http->set_keep_alive_max_count(100000);
    http->set_keep_alive_timeout(5);
    http->set_payload_max_length(ClientApi::kMaxBodyBytes);
    http->set_read_timeout(10);
    http->set_write_timeout(10);
    http->set_tcp_nodelay(true);
    Route();

    port = options.port == 0 ? http->bind_to_any_port(options.bindAddress)
                             : (http->bind_to_port(options.bindAddress, options.port) ? options.port : -1);
    if (port <= 0) {
        error = "cannot listen on " + options.bindAddress + ":" + std::to_string(options.port);
        return false;
    }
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
    // Anything the route above does not answer (other paths and methods, a body over the limit
    // refused by the library) still gets the service's envelope.
    http->set_error_handler([this](const httplib::Request& request, httplib::Response& response) {
        if (!response.body.empty()) return;
        const ApiError error = response.status == 413
                                   ? ApiError::RequestTooLarge(ClientApi::kMaxBodyBytes)
                                   : ApiError::UnknownOperation(request.method + " " + request.path);
        const int status = response.status == 413 ? 413 : 404;
        Reply(request, response, status, error.ToJson());
        if (options.logRequests) {
            Log::Info("BACKEND: " + Printable(request.method) + " " + Printable(request.path) + " " +
                      std::to_string(status) + " " + error.error);
        }
    });
    http->set_exception_handler(
        [](const httplib::Request& request, httplib::Response& response, std::exception_ptr) {
            Reply(request, response, 500, ApiError::Internal().ToJson());
        });
}

void BackendHttpServer::Stop() {
    if (!http) return;
    http->stop();
    if (listener.joinable()) listener.join();
    http.reset();
}

}  // namespace nuxa::server
