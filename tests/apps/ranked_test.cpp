// A direct Endless start against a separate backend plays a ranked round, end to end: the game
// and nuxa-backend as processes, the backend re-playing the round with the checking game.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <functional>
#include <sstream>
#include <fstream>
#include <thread>

#include "ProgramRun.h"
#include "engine/input/RoundRecord.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/GameManager.h"
#include "game/core/MetaData.h"
#include "game/storage/ScurityCore.h"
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
    json Leaderboard(const BackendProcess& backend, const std::string& statistic = "League") {
        httplib::Client client("127.0.0.1", backend.Port());
        auto login = client.Post("/Client/LoginWithCustomID", R"({"TitleId":"NX7Q2","CustomId":"reader","CreateAccount":true})",
                                 "application/json");
        const std::string ticket = json::parse(login->body)["data"]["SessionTicket"];
        auto board = client.Post("/Client/GetLeaderboard", {{"X-Authorization", ticket}},
                                 json{{"StatisticName", statistic}, {"StartPosition", 0}}.dump(), "application/json");
        return json::parse(board->body)["data"]["Leaderboard"];
    }
    std::filesystem::path dir;
    std::string titleData;
};

// Passes the game's calls on to a backend; `edit` may change a request's body first.
class Proxy {
public:
    Proxy(int backendPort, std::function<std::string(const std::string&)> edit) {
        server.Post(R"(/Client/(\w+))", [backendPort, edit](const httplib::Request& request, httplib::Response& response) {
            httplib::Client client("127.0.0.1", backendPort);
            client.set_read_timeout(60);
            httplib::Headers headers;
            if (request.has_header("X-Authorization"))
                headers.emplace("X-Authorization", request.get_header_value("X-Authorization"));
            auto answer = client.Post(request.path, headers, edit(request.body), "application/json");
            response.status = answer ? answer->status : 502;
            if (answer) response.set_content(answer->body, "application/json");
        });
        port = server.bind_to_any_port("127.0.0.1");
        serving = std::thread([this] { server.listen_after_bind(); });
    }
    ~Proxy() {
        server.stop();
        serving.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }

private:
    httplib::Server server;
    int port = 0;
    std::thread serving;
};

// A submitted round's record as a person's taps make it: the same events, without the script
// that made them here.
std::string AsTapped(const std::string& body) {
    json request = json::parse(body, nullptr, false);
    if (!request.is_object() || request.value("FunctionName", "") != "SubmitRankedRound") return body;
    json& parameter = request["FunctionParameter"];
    const std::string record = parameter.value("Record", "");
    std::string edited;
    std::istringstream lines(record.substr(0, record.rfind("end ")));
    for (std::string line; std::getline(lines, line);) edited += (line == "option script 1" ? "option script " : line) + "\n";
    parameter["Record"] = RoundRecord::Sealed(edited);
    return request.dump();
}

// The backend's checking game, built without window, sound and drawing, re-plays a record to the
// summary the game's own check gives: bots, taps with a continue after the video, a round left
// for the menu, a mission.
TEST_F(RankedRun, TheCheckingGameReplaysRecordsAsTheGameDoes) {
    const std::string rounds[] = {
        "--scene InGame --mode endless --autoplay --bot human --seed 3 --seconds 90",
        "--scene InGame --mode endless --autoplay --seed 8 --seconds 40",
        "--scene InGame --mode endless --seed 5 --seconds 34 --input '" + Script("endless-crash-continue.txt") + "'",
        "--scene InGame --mode mission --level Planet_1_Level_1 --autoplay --seconds 40",
    };
    int n = 0;
    for (const std::string& round : rounds) {
        SCOPED_TRACE(round);
        const auto record = dir / ("round-" + std::to_string(++n) + ".txt");
        RunNuxaStar(dir / ("play-" + std::to_string(n)), "--headless " + round + " --record '" + record.string() + "'");
        const ProgramRun game = RunCommand(Program("nuxa-star") + " --check '" + record.string() + "' 2>/dev/null");
        const ProgramRun checker = RunCommand(Program("nuxa-check") + " --check '" + record.string() + "' 2>/dev/null");
        ASSERT_EQ(game.exitCode, 0);
        const json expected = SummaryOf(game.output);
        ASSERT_TRUE(expected.is_object()) << game.output;
        EXPECT_EQ(SummaryOf(checker.output), expected) << checker.output;
        EXPECT_EQ(checker.exitCode, 0);
    }
}

// Endless from the main menu, the way a player plays: every round is ranked with the score the
// game showed, after the backend re-played the round's own record as a round of its own.
TEST_F(RankedRun, EndlessRoundsStartedFromTheMenuAreRankedWithTheirScore) {
    // The packaged title data: the start-up asks for no update and a round crashes three times.
    // A headless round takes a fraction of its length: the backend allows for that here.
    BackendProcess backend((dir / "db.sqlite").string(), std::string(NUXA_SOURCE_DIR) + "/assets/title-data.json", 0,
                           {"--clock-allowance", "3600"});
    ASSERT_GT(backend.Port(), 0) << backend.Log();
    Proxy proxy(backend.Port(), AsTapped);
    struct Case {
        const char* name;
        std::string afterCrash;  // from the crash on (about 9 s into the round)
        std::string arguments = "";
        const char* board = "League";
        std::string start = "3 click Startbutton\n";
    };
    // Taps at 0.25 s from the menu's start button on steer the star into a wall.
    std::string taps;
    for (int i = 0; i < 37; ++i) taps += std::to_string(4.5 + 0.25 * i) + " tap 270 850\n";
    const Case cases[] = {
        {"no continue, back to the menu", "20 click btnBack\n"},
        {"a continue after the video, then a second crash",
         "14.5 click btnContenue\n20.2 click AdCloseButton\n" + [] {
             std::string more;
             for (int i = 0; i < 40; ++i) more += std::to_string(20.5 + 0.25 * i) + " tap 270 850\n";
             return more;
         }() + "34 click btnBack\n"},
        // The speed comes from the command line, not the preferences the record carries.
        {"at half speed, an assisted round", "20 click btnBack\n", " --game-speed 0.5", "LeagueAssisted"},
        // The day's run, started from its own screen, counts for the day's board.
        {"the daily run from its screen", "20 click btnBack\n", "", "Daily",
         "3 click DailyButton\n4 click DailyPlayButton\n"},
    };
    int player = 0;
    // The server picks each round's seed, and on a busy machine the sign-in's answers (which the
    // menu waits for) come later, so the crash may come later than the script's clicks expect (the
    // continue or the way back to the menu is then missed): such a round is played again by a new
    // player.
    const auto playOnce = [&](const Case& c) {
        const auto data = dir / ("menu-player-" + std::to_string(++player));
        // The first start gives consent and makes the account; the first-play tutorial is done.
        std::ofstream(dir / "consent.txt") << "1 click PrivacyBtn\n";
        // An account of its own (the device's id would be one account for every case).
        PlayerPrefs::Open(data);
        GameManager::Scurity.Writing(MetaData::ConstVariable::FilesSetting::INSTALLATION,
                                     "menu-round-" + std::to_string(player) + "-" + dir.filename().string());
        PlayerPrefs::Close();
        RunNuxaStar(data, "--headless --seconds 6 --input '" + (dir / "consent.txt").string() + "' --backend " + proxy.Url());
        PlayerPrefs::Open(data);
        GameManager::Scurity.Writing(MetaData::ConstVariable::FilesSetting::FirstRun, "1");
        GameManager::Scurity.Writing(MetaData::ConstVariable::FilesSetting::OnDoneTutorial, "1");
        PlayerPrefs::Close();
        std::ofstream(dir / "round.txt") << c.start << taps << c.afterCrash;
        const ProgramRun run = RunNuxaStar(data, "--headless --seconds 40 --summary --input '" +
                                                     (dir / "round.txt").string() + "' --backend " + proxy.Url() +
                                                     c.arguments);
        return std::pair{SummaryOf(run.output), run.output};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int continues = std::string(c.name).starts_with("a continue") ? 1 : 0;
        auto [summary, output] = playOnce(c);
        for (int again = 0; again < 3 && summary.is_object() &&
                            (summary["continues"] != continues || summary["scene"] != "Main");
             ++again)
            std::tie(summary, output) = playOnce(c);
        ASSERT_TRUE(summary.is_object()) << output;
        EXPECT_EQ(summary["scene"], "Main");
        EXPECT_EQ(summary["continues"], continues);
        EXPECT_EQ(summary["ranked"], "ranked") << summary["ranked_reason"];
        ASSERT_GT(summary["score"].get<int>(), 0);
        bool found = false;
        for (const json& entry : Leaderboard(backend, c.board)) {
            if (entry["StatValue"] == summary["score"]) found = true;
        }
        EXPECT_TRUE(found) << Leaderboard(backend, c.board).dump();
    }
}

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
