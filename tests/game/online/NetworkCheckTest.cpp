// The two network checks: reachability alone, and a real GET of the check address.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "game/core/DeploymentSettings.h"
#include "game/online/NetworkChecks.h"
#include "services/playfab/WebGet.h"

namespace nuxa {
namespace {

// Runs an HTTP server on a loopback port in a background thread, so the checks make real requests
// without leaving the machine. The tests build addresses with Url, call the checks or WebGet, and
// compare the result with what the handlers sent. hits counts the requests to /status, and
// stopping tells the handlers that stream a body to give up; both are atomic because the server's
// threads and the test share them. The constructor returns once the server is running, so the port
// is known before a test body starts.
class NetworkCheck : public ::testing::Test {
protected:
    NetworkCheck() {
        web.Get(R"(/status/(\d+))", [this](const httplib::Request& request, httplib::Response& response) {
            ++hits;
            response.status = std::stoi(request.matches[1]);
            response.set_content(request.has_param("body") ? request.get_param_value("body") : "",
                                 "text/html");
        });
        // A page that trickles (a byte every 0.2 s of 100,000 announced) and one of 300 MB.
        web.Get("/trickle", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(100000, "text/html", [this](size_t, size_t, httplib::DataSink& sink) {
                // At this pace the announced 100,000 bytes would take 20,000 seconds, so the
                // client's own limit has to end the call. Returning false ends the transfer from
                // this side.
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                return !stopping && sink.write("x", 1);
            });
        });
        web.Get("/huge", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(300u << 20, "text/html", [this](size_t, size_t, httplib::DataSink& sink) {
                static const std::string block(1 << 16, 'x');
                return !stopping && sink.write(block.data(), block.size());
            });
        });
        port = web.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { web.listen_after_bind(); });
        while (!web.is_running()) std::this_thread::yield();
    }
    ~NetworkCheck() override {
        // Set before stop, so that a handler still streaming ends at its next block; otherwise the
        // join could wait on a body that is still being sent.
        stopping = true;
        web.stop();
        thread.join();
        DeploymentSettings::Forget();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    httplib::Server web;
    std::thread thread;
    int port = 0;
    std::atomic<int> hits{0};
    std::atomic<bool> stopping{false};
};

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
        EXPECT_EQ(GetHtmlFromUri(Url(c.path)), c.reached);
    }
    EXPECT_FALSE(GetHtmlFromUri("http://127.0.0.1:1/"));
    EXPECT_FALSE(GetHtmlFromUri("not an address"));
}

TEST_F(NetworkCheck, NoReachabilityGivesFalseWithoutARequest) {
    DeploymentSettings settings;
    settings.online.connectionCheckUrl = Url("/status/200?body=ok");
    DeploymentSettings::Use(settings);
    // The configured address would answer 200, so a false from CheckingConnection here comes from
    // reachability alone.
    const NetworkReachability offline = [] { return false; };
    EXPECT_FALSE(ChickingConnectionWithoutRequiest(offline));
    EXPECT_FALSE(CheckingConnection(offline));
    EXPECT_EQ(hits, 0);

    const NetworkReachability online = [] { return true; };
    EXPECT_TRUE(ChickingConnectionWithoutRequiest(online));
    EXPECT_TRUE(CheckingConnection(online));
    // Two checks ran but one request arrived: ChickingConnectionWithoutRequiest sends none even
    // when the network is reachable.
    EXPECT_EQ(hits, 1);
}

// The check is a call like the backend's: bounded in time as a whole, and it reads only the start
// of a page however long the page is.
TEST_F(NetworkCheck, ATricklingPageFailsByItsDeadlineAndAHugeOneIsReadOnlyAtItsStart) {
    playfab::WebGetLimits limits;
    // With a byte every 0.2 s, a 5 s pause never occurs, so the 1 s deadline is what ends the
    // trickle.
    limits.timeout = std::chrono::seconds(5);  // longer than the trickle's pauses
    limits.deadline = std::chrono::seconds(1);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(playfab::WebGet(Url("/trickle"), limits));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));

    const auto huge = playfab::WebGet(Url("/huge"), limits);
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 200);
    EXPECT_EQ(huge->body.size(), limits.keepBytes);
    EXPECT_TRUE(GetHtmlFromUri(Url("/huge")));
}

}  // namespace
}  // namespace nuxa
