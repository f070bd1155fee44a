// The HTTP client against servers that misbehave on purpose: replies nested too deep, trickled
// a byte at a time, far too long, or a peer that goes away while the client writes. Each must
// end as one error callback, soon, in a process that is still alive and small.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/MainThreadQueue.h"
#include "services/playfab/BackendHost.h"
#include "services/playfab/HttpTransport.h"
#include "services/playfab/PlayFabJson.h"

namespace nuxa::playfab {
namespace {

using namespace std::chrono_literals;

bool SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A TCP server on 127.0.0.1 that reads each request's head and then lets `behave` do what it
// likes with the connection. Counts the bytes it managed to send.
class RawServer {
public:
    using Behaviour = std::function<void(RawServer&, int fd)>;

    // `readBody`: whether the request's body is read before `behave` runs (an answer sent while
    // the body is unread would be cut short by the reset that closing then sends).
    explicit RawServer(Behaviour behave, bool readBody = true)
        : behave(std::move(behave)), readBody(readBody) {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener, 8);
        socklen_t size = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
        accepting = std::thread([this] { Accept(); });
    }
    ~RawServer() {
        stopping = true;
        ::shutdown(listener, SHUT_RDWR);
        accepting.join();
        for (auto& t : connections) t.join();
        ::close(listener);
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
    bool Stopping() const { return stopping; }
    // Sends and counts; false once the client has gone or the test is over.
    bool Send(int fd, std::string_view bytes) {
        if (stopping) return false;
        if (!SendAll(fd, bytes)) return false;
        sent += bytes.size();
        return true;
    }

    std::atomic<size_t> sent{0};

private:
    void Accept() {
        for (;;) {
            const int fd = ::accept(listener, nullptr, nullptr);
            if (fd < 0) return;
            connections.emplace_back([this, fd] {
                std::string head;
                char c;
                while (head.find("\r\n\r\n") == std::string::npos && ::recv(fd, &c, 1, 0) == 1) head += c;
                const auto length = head.find("Content-Length: ");
                size_t left =
                    readBody && length != std::string::npos ? std::stoul(head.substr(length + 16)) : 0;
                std::vector<char> buffer(65536);
                while (left > 0) {
                    const ssize_t n = ::recv(fd, buffer.data(), std::min(left, buffer.size()), 0);
                    if (n <= 0) break;
                    left -= static_cast<size_t>(n);
                }
                behave(*this, fd);
                ::close(fd);
            });
        }
    }

    Behaviour behave;
    bool readBody = true;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::thread accepting;
    std::vector<std::thread> connections;
};

std::string Answer(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The reply that crashed sign-in: a session ticket nested 400,000 levels deep (under 1 MB).
std::string DeepReply() {
    const size_t depth = 400000;
    return R"({"code":200,"status":"OK","data":{"SessionTicket":)" + std::string(depth, '[') +
           std::string(depth, ']') + "}}";
}

struct Case {
    const char* what;
    RawServer::Behaviour behave;
    const char* errorName;
    size_t requestBytes = 0;  // a request body this long instead of the login's, left unread
};

TEST(HostileServer, EachMisbehaviourEndsAsOneErrorCallbackSoon) {
    const auto zeros = std::string(64 * 1024, '0');
    const Case cases[] = {
        {"a reply nested 400,000 levels deep", [](RawServer& s, int fd) { s.Send(fd, Answer(DeepReply())); },
         "UnknownError"},
        {"a body that trickles a byte at a time",
         [](RawServer& s, int fd) {
             if (!s.Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n")) return;
             while (s.Send(fd, " ")) std::this_thread::sleep_for(200ms);
         },
         "ConnectionTimeout"},
        {"headers that trickle a byte at a time",
         [](RawServer& s, int fd) {
             if (!s.Send(fd, "HTTP/1.1 200 OK\r\nX-Slow: ")) return;
             while (s.Send(fd, "a")) std::this_thread::sleep_for(200ms);
         },
         "ConnectionTimeout"},
        {"an announced length of 300 MB",
         [zeros](RawServer& s, int fd) {
             if (!s.Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 314572800\r\n\r\n")) return;
             for (int i = 0; i < 4800 && s.Send(fd, zeros); ++i) {
             }
         },
         "SocketError"},
        {"300 MB in chunks with no length",
         [zeros](RawServer& s, int fd) {
             if (!s.Send(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n")) return;
             const std::string chunk = "10000\r\n" + zeros + "\r\n";
             for (int i = 0; i < 4800 && s.Send(fd, chunk); ++i) {
             }
         },
         "SocketError"},
        {"a peer that hangs up while the request is being written",
         [](RawServer&, int fd) {
             // Its end first, then a reset, while the client is still sending.
             ::shutdown(fd, SHUT_WR);
             std::this_thread::sleep_for(50ms);
             const linger reset{1, 0};
             ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
         },
         "SocketError", 32u << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawServer server(c.behave, c.requestBytes == 0);
        HttpTransportOptions options;
        options.timeout = 5s;   // longer than the trickle's pauses: only the deadline can end it
        options.deadline = 1s;  // short, to keep the test quick
        std::string error;
        auto transport = HttpTransport::Create(server.Url(), options, error);
        ASSERT_TRUE(transport) << error;

        std::atomic<int> calls{0};
        TransportResponse got;
        TransportRequest request{"LoginWithCustomID", R"({"CustomId":"x","TitleId":"NX7Q2"})", "", true};
        if (c.requestBytes) request.body = std::string(c.requestBytes, ' ');
        const auto started = std::chrono::steady_clock::now();
        transport->Send(request, [&](TransportResponse response) {
            got = std::move(response);
            ++calls;
        });
        while (calls == 0 && std::chrono::steady_clock::now() - started < 20s)
            std::this_thread::sleep_for(5ms);
        const auto took = std::chrono::steady_clock::now() - started;
        transport.reset();
        ASSERT_EQ(calls, 1);
        EXPECT_LT(took, 4s);
        // Far less than was offered: the client stopped reading once the cap was passed.
        EXPECT_LT(server.sent, size_t{64} << 20);

        // What the game's error callback gets from it.
        PlayFabError decoded;
        if (got.failure == TransportFailure::None) {
            LoginResult result;
            ASSERT_FALSE(DecodeResponse(got.body, got.httpStatus, result, decoded));
        } else {
            decoded.ErrorName =
                got.failure == TransportFailure::ConnectionTimeout ? "ConnectionTimeout" : "SocketError";
        }
        EXPECT_EQ(decoded.ErrorName, c.errorName) << got.failureText << " " << decoded.ErrorMessage;
    }
}

// The same deep reply through the whole client, as the game's sign-in receives it.
TEST(HostileServer, ADeepReplyToTheLoginIsAnErrorOfTheCall) {
    RawServer server([](RawServer& s, int fd) { s.Send(fd, Answer(DeepReply())); });
    std::string error;
    auto host = BackendHost::Connect(server.Url(), "NX7Q2", error);
    ASSERT_TRUE(host) << error;
    std::optional<PlayFabError> failed;
    bool succeeded = false;
    LoginWithCustomIDRequest request;
    request.CustomId = "x";
    host->Client()->LoginWithCustomID(
        request, [&](const LoginResult&) { succeeded = true; }, [&](const PlayFabError& e) { failed = e; });
    const auto started = std::chrono::steady_clock::now();
    while (!failed && !succeeded && std::chrono::steady_clock::now() - started < 10s) {
        if (MainThreadQueue::Drain() == 0) std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(failed);
    EXPECT_FALSE(succeeded);
    EXPECT_NE(failed->ErrorMessage.find("nested deeper"), std::string::npos) << failed->ErrorMessage;
    EXPECT_FALSE(host->Client()->IsClientLoggedIn());
}

}  // namespace
}  // namespace nuxa::playfab
