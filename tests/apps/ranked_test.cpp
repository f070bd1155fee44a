// A direct Endless start against a separate backend plays a ranked round, end to end: the game
// and nuxa-backend as processes, the backend re-playing the round with the checking game.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "ProgramRun.h"
#include "server/BackendProcess.h"

namespace nuxa::test {
namespace {

using nlohmann::json;
using server::testing::BackendProcess;

class RankedRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = FreshFolder("ranked-run");
        titleData = (dir / "title-data.json").string();
        std::ofstream(titleData) << R"({"Version":"1.0","MaxCrashEndlessOpps":"3"})";
    }
    std::string Url(const BackendProcess& backend) { return "http://127.0.0.1:" + std::to_string(backend.Port()); }
    json Leaderboard(const BackendProcess& backend) {
        httplib::Client client("127.0.0.1", backend.Port());
        auto login = client.Post("/Client/LoginWithCustomID", R"({"TitleId":"NX7Q2","CustomId":"reader","CreateAccount":true})",
                                 "application/json");
        const std::string ticket = json::parse(login->body)["data"]["SessionTicket"];
        auto board = client.Post("/Client/GetLeaderboard", {{"X-Authorization", ticket}},
                                 R"({"StatisticName":"League","StartPosition":0})", "application/json");
        return json::parse(board->body)["data"]["Leaderboard"];
    }
    std::filesystem::path dir;
    std::string titleData;
};

TEST_F(RankedRun, ABotRoundIsSubmittedAndNotRanked) {
    BackendProcess backend((dir / "db.sqlite").string(), titleData);
    ASSERT_GT(backend.Port(), 0) << backend.Log();
    const ProgramRun run = RunNuxaStar(dir / "player",
                                       "--headless --scene InGame --mode endless --autoplay --bot human --seconds 200 "
                                       "--summary --backend " + Url(backend));
    const json summary = SummaryOf(run.output);
    EXPECT_EQ(summary["ranked"], "rejected") << run.output;
    EXPECT_EQ(summary["ranked_reason"], "played by the bot");
    EXPECT_TRUE(Leaderboard(backend).empty());
}

TEST_F(RankedRun, ABackendThatDoesNotCheckRoundsGetsTheLeagueAsBefore) {
    BackendProcess backend((dir / "db.sqlite").string(), titleData, 0, {"--checker", "none", "--allow-client-statistics"});
    ASSERT_GT(backend.Port(), 0) << backend.Log();
    const ProgramRun run = RunNuxaStar(dir / "player",
                                       "--headless --scene InGame --mode endless --autoplay --bot human --seconds 200 "
                                       "--summary --backend " + Url(backend));
    const json summary = SummaryOf(run.output);
    EXPECT_EQ(summary["ranked"], "unchecked") << run.output;
    const json board = Leaderboard(backend);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0]["StatValue"], summary["score"]);
}

// The backend falls over as the round ends: the submission is kept and goes at the next start.
TEST_F(RankedRun, ASubmissionThatCannotBeMadeWaitsForTheNextSignIn) {
    BackendProcess backend((dir / "db.sqlite").string(), titleData);
    ASSERT_GT(backend.Port(), 0) << backend.Log();
    // Passes calls on to the backend, but answers submissions with 503 while `down`.
    std::atomic<bool> down{true};
    httplib::Server proxy;
    proxy.Post(R"(/Client/(\w+))", [&](const httplib::Request& request, httplib::Response& response) {
        if (down && request.body.find("SubmitRankedRound") != std::string::npos) {
            response.status = 503;
            response.set_content(R"({"code":503,"status":"ServiceUnavailable","error":"ServiceUnavailable","errorCode":1123})",
                                 "application/json");
            return;
        }
        httplib::Client client("127.0.0.1", backend.Port());
        httplib::Headers headers;
        if (request.has_header("X-Authorization")) headers.emplace("X-Authorization", request.get_header_value("X-Authorization"));
        auto answer = client.Post(request.path, headers, request.body, "application/json");
        response.status = answer ? answer->status : 502;
        if (answer) response.set_content(answer->body, "application/json");
    });
    const int port = proxy.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { proxy.listen_after_bind(); });
    const std::string url = "http://127.0.0.1:" + std::to_string(port);
    const std::string round = "--headless --scene InGame --mode endless --autoplay --bot human --seconds 200 --summary --backend " + url;
    const json first = SummaryOf(RunNuxaStar(dir / "player", round).output);
    EXPECT_EQ(first["ranked"], "queued") << first.dump();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "player" / "ranked"), {}), 1);
    down = false;
    RunNuxaStar(dir / "player", round);
    EXPECT_TRUE(std::filesystem::is_empty(dir / "player" / "ranked"));
    std::ifstream log(dir / "player" / "nuxa-star.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("a ranked round that waited: rejected played by the bot"), std::string::npos) << text;
    proxy.stop();
    serving.join();
}

// A submission kept in the data folder (the backend was down when the round ended) is sent at
// the next sign-in, once.
TEST_F(RankedRun, AKeptSubmissionIsSentAtTheNextSignIn) {
    BackendProcess backend((dir / "db.sqlite").string(), titleData);
    ASSERT_GT(backend.Port(), 0) << backend.Log();
    std::filesystem::create_directories(dir / "player" / "ranked");
    std::ofstream(dir / "player" / "ranked" / "0123456789abcdef.json")
        << R"({"Token":"0123456789abcdef0123","Record":"nuxa-star round 1\n","Score":5})";
    RunNuxaStar(dir / "player", "--headless --scene InGame --mode endless --seconds 1 --backend " + Url(backend));
    EXPECT_FALSE(std::filesystem::exists(dir / "player" / "ranked" / "0123456789abcdef.json"));
    std::ifstream log(dir / "player" / "nuxa-star.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("a ranked round that waited: rejected not a round token of this server"), std::string::npos)
        << text;
}

}  // namespace
}  // namespace nuxa::test
