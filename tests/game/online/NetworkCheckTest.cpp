// The two network checks: reachability alone, and a real GET of the check address.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "game/core/DeploymentSettings.h"
#include "game/online/ZelmoraAPIServer.h"

namespace nuxa {
namespace {

// A small local web server answers with whatever status the path names and whatever text the
// "body" parameter holds, so each row of a table can ask for its own answer.
class NetworkCheck : public ::testing::Test {
protected:
    NetworkCheck() {
        web.Get(R"(/status/(\d+))", [this](const httplib::Request& request, httplib::Response& response) {
            ++hits;
            response.status = std::stoi(request.matches[1]);
            response.set_content(request.has_param("body") ? request.get_param_value("body") : "",
                                 "text/html");
        });
        port = web.bind_to_any_port("127.0.0.1");
        // The port is bound before the thread starts, so Url is right at once. The wait that
        // follows makes sure the server is listening before a test sends a request or the
        // destructor stops it.
        thread = std::thread([this] { web.listen_after_bind(); });
        while (!web.is_running()) std::this_thread::yield();
    }
    // stop() ends the listening call, which lets join() return. The thread has to be joined before
    // it is destroyed, or the program would terminate.
    ~NetworkCheck() override {
        web.stop();
        thread.join();
        ZelmoraAPIServer::NetworkReachable = nullptr;
        DeploymentSettings::Forget();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    httplib::Server web;
    std::thread thread;
    int port = 0;
    // Atomic because the handler counts on the server's threads while the test reads it.
    std::atomic<int> hits{0};
    ZelmoraAPIServer server;
};

// The upper end is exclusive at 299: 298 counts, 299 does not. The body plays no part, as 200 and
// 204 without one are accepted.
TEST_F(NetworkCheck, AnyAnswerFrom200To298CountsEvenWithAnEmptyBody) {
    struct Case {
        const char* path;
        bool reached;
    };
    const Case cases[] = {
        {"/status/200?body=hello", true},
        {"/status/200", true},
        {"/status/298?body=x", true},
        {"/status/299?body=x", false},
        {"/status/404?body=x", false},
        {"/status/500", false},
        {"/status/204", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(server.GetHtmlFromUri(Url(c.path)), c.reached);
    }
    // A refused connection and a text that is no address must both come back as false, without an
    // exception.
    EXPECT_FALSE(server.GetHtmlFromUri("http://127.0.0.1:1/"));
    EXPECT_FALSE(server.GetHtmlFromUri("not an address"));
}

TEST_F(NetworkCheck, NoReachabilityGivesFalseWithoutARequest) {
    DeploymentSettings settings;
    settings.online.connectionCheckUrl = Url("/status/200?body=ok");
    DeploymentSettings::Use(settings);
    ZelmoraAPIServer::NetworkReachable = [] { return false; };
    EXPECT_FALSE(server.ChickingConnectionWithoutRequiest());
    EXPECT_FALSE(server.CheckingConnection());
    // Neither check may send anything while the network is reported unreachable.
    EXPECT_EQ(hits, 0);

    ZelmoraAPIServer::NetworkReachable = [] { return true; };
    EXPECT_TRUE(server.ChickingConnectionWithoutRequiest());
    EXPECT_TRUE(server.CheckingConnection());
    // Two checks succeeded but only one request arrived: the first relies on the reachability hook
    // alone, the second also fetches the address.
    EXPECT_EQ(hits, 1);
}

}  // namespace
}  // namespace nuxa
