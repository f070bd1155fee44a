#pragma once
// Serves a ClientApi over HTTP or HTTPS as the hosted service does: POST /Client/<Operation>,
// JSON bodies, the session ticket in X-Authorization, errors in the service's envelope (as
// HTTP 200 when the client sends X-ReportErrorAsSuccess: true). Connections are kept alive;
// one log line per request, without headers (tickets never reach the log).
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace nuxa::server {

class ClientApi;
class StaticSite;

struct HttpServerOptions {
    std::string bindAddress = "127.0.0.1";
    int port = 0;             // 0: any free port (see Port())
    std::string tlsCertFile;  // both set: HTTPS
    std::string tlsKeyFile;
    // Each open connection holds a thread while it lasts: `threads` are kept, up to `maxThreads`
    // run when that many connections are open (more wait for a thread).
    int threads = 64;
    int maxThreads = 4096;
    bool logRequests = true;
    // When set, GET and HEAD requests outside /Client/ are answered from this folder (see
    // StaticSite), so the game's page and the API share one origin.
    std::string webRoot = {};
};

class BackendHttpServer {
public:
    BackendHttpServer(std::shared_ptr<ClientApi> api, HttpServerOptions options);
    ~BackendHttpServer();
    BackendHttpServer(const BackendHttpServer&) = delete;
    BackendHttpServer& operator=(const BackendHttpServer&) = delete;

    // Binds and starts serving on a thread of its own. False with `error` set when the address,
    // port or certificate cannot be used.
    bool Start(std::string& error);
    int Port() const { return port; }
    // After a failed Start: whether another process already listens on the port.
    bool AddressInUse() const { return addressInUse; }
    bool UsesTls() const;
    // Stops accepting, finishes the requests in progress and joins the threads.
    void Stop();

private:
    void Route();
    void RouteSite();

    std::shared_ptr<ClientApi> api;
    HttpServerOptions options;
    std::unique_ptr<httplib::Server> http;
    std::unique_ptr<StaticSite> site;
    std::thread listener;
    int port = 0;
    bool addressInUse = false;
    int listenSocket = -1;
};

}  // namespace nuxa::server
