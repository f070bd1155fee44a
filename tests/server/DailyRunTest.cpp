// The daily run on a clock the test moves: one seed a day for everyone, the "Daily" statistic's
// version changing at 00:00 UTC, the day's first round counting and the later ones practice.
// Rounds are played by the real game (headless) and re-played by the real checking game.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/input/RoundRecord.h"
#include "server/BackendFixture.h"
#include "server/BackendProcess.h"
#include "server/DailyRun.h"

namespace nuxa::server::testing {
namespace {

const std::string kGame = std::string(NUXA_BINARY_DIR) + "/nuxa-star";

// 2027-01-01T00:00:00Z, a day number the test can name.
constexpr int64_t kNewYear = 1'798'761'600'000;
constexpr int64_t kNewYearDay = kNewYear / kDayMs;

class DailyRuns : public BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        CheckLimits limits;  // roomy: the sanitizer build re-plays many times slower
        limits.cpu = std::chrono::seconds(60);
        limits.wall = std::chrono::seconds(120);
        options.ranked.checker = std::make_shared<RoundChecker>(kGame, dir / "verifiers", 2, limits);
        options.ranked.dailySecret = "a test's daily secret";
        options.wallClockMs = [this] { return nowMs; };
        options.ticketLifetime = std::chrono::hours(72);  // sessions outlive the days the tests span
        Start();
    }

    json StartDaily(const Player& p) {
        const json answer = Call("ExecuteCloudScript",
                                 json{{"FunctionName", "StartRankedRound"}, {"FunctionParameter", {{"Mode", "daily"}}}},
                                 p.ticket);
        EXPECT_EQ(answer["code"], 200) << answer.dump();
        return answer["data"]["FunctionResult"];
    }
    json DailyRun(const Player& p) {
        const json answer = Call("ExecuteCloudScript", json{{"FunctionName", "GetDailyRun"}}, p.ticket);
        EXPECT_EQ(answer["code"], 200) << answer.dump();
        return answer["data"]["FunctionResult"];
    }
    json Submit(const Player& p, const json& round, const std::string& record, int64_t score) {
        const json answer = Call("ExecuteCloudScript",
                                 json{{"FunctionName", "SubmitRankedRound"},
                                      {"FunctionParameter", {{"Token", round["Token"]}, {"Record", record}, {"Score", score}}}},
                                 p.ticket);
        EXPECT_EQ(answer["code"], 200) << answer.dump();
        return answer["data"]["FunctionResult"];
    }
    // The day's board at `version` (nothing: the current one).
    json Board(const Player& p, std::optional<int64_t> version = std::nullopt) {
        json request = {{"StatisticName", "Daily"}, {"StartPosition", 0}};
        if (version) request.update({{"UseSpecificVersion", true}, {"Version", *version}});
        return Call("GetLeaderboard", request, p.ticket);
    }

    struct Played {
        std::string record;
        int64_t score = 0;
    };
    // A daily round as the game plays it on `seed`: taps at an even beat, until it crashes.
    Played Play(uint32_t seed, double beat) { return PlayWith("--seed " + std::to_string(seed), beat).first; }
    // The same with other options (and a data folder of its own unless given); the summary too.
    std::pair<Played, json> PlayWith(const std::string& options, double beat, std::filesystem::path data = {}) {
        static int runs = 0;
        const auto runDir = dir / ("run" + std::to_string(++runs));
        std::filesystem::create_directories(runDir);
        if (data.empty()) data = runDir / "data";
        std::ofstream script(runDir / "taps.txt");
        for (int i = 0; i < 300; ++i) script << 0.5 + i * beat << " tap\n";
        script.close();
        const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + kGame +
                                    "' --headless --scene InGame --mode daily --seconds 150 --summary " + options +
                                    " --data-dir '" + data.string() +
                                    "' --record '" + (runDir / "round.txt").string() + "' --input '" +
                                    (runDir / "taps.txt").string() + "' 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        std::string output;
        char buffer[4096];
        while (pipe && std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        if (pipe) pclose(pipe);
        Played played;
        const json summary =
            json::parse(output.empty() ? std::string("null") : output.substr(output.rfind('{')), nullptr, false);
        played.score = summary.is_object() ? summary.value("score", int64_t{-1}) : -1;
        std::ifstream in(runDir / "round.txt", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Without the script line, as a person's taps make it.
        std::string body, line;
        std::istringstream lines(text.str().substr(0, text.str().rfind("end ")));
        while (std::getline(lines, line)) body += (line.starts_with("option script ") ? "option script " : line) + "\n";
        played.record = RoundRecord::Sealed(body);
        // The round's own time passes on the backend's clock before it is submitted.
        nowMs += 150'000;
        return {played, summary};
    }

    int64_t nowMs = kNewYear - 1000;  // 2026-12-31T23:59:59Z
};

TEST_F(DailyRuns, OneSeedADayForEveryoneAndANewOneAtMidnight) {
    const Player a = Login("a"), b = Login("b");
    const json lastDayA = StartDaily(a), lastDayB = StartDaily(b);
    EXPECT_EQ(lastDayA["Seed"], lastDayB["Seed"]);
    EXPECT_EQ(lastDayA["Day"], "2026-12-31");
    EXPECT_EQ(lastDayA["Version"], kNewYearDay - 1);
    EXPECT_EQ(lastDayA["NextDayAt"], "2027-01-01T00:00:00Z");
    EXPECT_EQ(lastDayA["Practice"], false);
    EXPECT_EQ(lastDayB["Practice"], false);
    EXPECT_EQ(StartDaily(a)["Practice"], true);
    EXPECT_EQ(Board(a)["data"]["Version"], kNewYearDay - 1);

    nowMs = kNewYear;
    const json newDay = StartDaily(a);
    EXPECT_NE(newDay["Seed"], lastDayA["Seed"]);
    EXPECT_EQ(newDay["Day"], "2027-01-01");
    EXPECT_EQ(newDay["Practice"], false);
    EXPECT_EQ(StartDaily(b)["Seed"], newDay["Seed"]);
    EXPECT_EQ(Board(a)["data"]["Version"], kNewYearDay);
    EXPECT_EQ(Board(a)["data"]["NextReset"], "2027-01-02T00:00:00Z");

    // The seed is the key's: another server with the same key draws the same, another key not.
    options.ranked.dailySecret = "another key";
    Start();
    EXPECT_NE(StartDaily(a)["Seed"], newDay["Seed"]);
    options.ranked.dailySecret = "a test's daily secret";
    Start();
    EXPECT_EQ(StartDaily(b)["Seed"], newDay["Seed"]);
    // Without a configured key the store keeps one: a restart draws the same seed.
    options.ranked.dailySecret.clear();
    Start();
    const json kept = StartDaily(a);
    Start();
    EXPECT_EQ(StartDaily(a)["Seed"], kept["Seed"]);
}

TEST_F(DailyRuns, YesterdaysVersionIsReadableAndRefusesWrites) {
    options.clientStatisticWrites = true;  // as with --allow-client-statistics
    Start();
    const Player p = Login("poster");
    PostStatistic(p, "Daily", 40);
    nowMs = kNewYear;
    json closed = Call("UpdatePlayerStatistics",
                       json{{"Statistics", {{{"StatisticName", "Daily"}, {"Value", 99}, {"Version", kNewYearDay - 1}}}}},
                       p.ticket);
    EXPECT_EQ(last.httpStatus, 400);
    EXPECT_EQ(closed["error"], "StatisticVersionClosedForWrites");
    EXPECT_EQ(closed["errorCode"], 1197);
    // A board's stored name is not a statistic a client may post.
    PostStatistic(p, "Daily", 7);
    json hidden = Call("UpdatePlayerStatistics",
                       json{{"Statistics", {{{"StatisticName", VersionBoard("Daily", kNewYearDay - 1)}, {"Value", 99}}}}},
                       p.ticket);
    EXPECT_EQ(last.httpStatus, 400) << hidden.dump();

    const json today = Board(p);
    ASSERT_EQ(today["data"]["Leaderboard"].size(), 1u);
    EXPECT_EQ(today["data"]["Leaderboard"][0]["StatValue"], 7);
    const json yesterday = Board(p, kNewYearDay - 1);
    EXPECT_EQ(yesterday["data"]["Version"], kNewYearDay - 1);
    ASSERT_EQ(yesterday["data"]["Leaderboard"].size(), 1u);
    EXPECT_EQ(yesterday["data"]["Leaderboard"][0]["StatValue"], 40);
    Board(p, kNewYearDay - 2);
    EXPECT_EQ(Board(p, kNewYearDay - 2)["errorCode"], 1277);
    // The player's statistics hold today's value, and yesterday's when asked by version.
    const json mine = Call("GetPlayerStatistics", R"({"StatisticNames":["Daily"]})", p.ticket);
    EXPECT_EQ(mine["data"]["Statistics"], json::parse(R"([{"StatisticName":"Daily","Value":7,"Version":)" +
                                                      std::to_string(kNewYearDay) + "}]"));
    const json old = Call("GetPlayerStatistics",
                          json{{"StatisticNameVersions", {{{"StatisticName", "Daily"}, {"Version", kNewYearDay - 1}}}}},
                          p.ticket);
    EXPECT_EQ(old["data"]["Statistics"][0]["Value"], 40);
    const json combined = Call("GetPlayerCombinedInfo",
                               R"({"InfoRequestParameters":{"GetPlayerStatistics":true}})", p.ticket);
    EXPECT_EQ(combined["data"]["InfoResultPayload"]["PlayerStatistics"], mine["data"]["Statistics"]);
}

TEST_F(DailyRuns, TheDaysFirstRoundCountsForItsDay) {
    const Player p = Login("player");
    nowMs = kNewYear + 3'600'000;
    const json yesterdaysRound = StartDaily(p);  // 2027-01-01
    nowMs = kNewYear + kDayMs - 60'000;          // 2027-01-01T23:59
    EXPECT_EQ(StartDaily(p)["Practice"], true);  // its day's round was started
    nowMs = kNewYear + kDayMs + 3'600'000;  // 2027-01-02
    EXPECT_EQ(DailyRun(p)["AttemptUsed"], false);
    const json today = StartDaily(p), again = StartDaily(p);
    EXPECT_EQ(DailyRun(p)["AttemptUsed"], true);
    ASSERT_EQ(today["Practice"], false);
    ASSERT_EQ(again["Practice"], true);

    // A record of another day's seed is refused.
    const Player q = Login("another");
    const Played wrongDay = Play(yesterdaysRound["Seed"], 0.6);
    const json refused = Submit(q, StartDaily(q), wrongDay.record, wrongDay.score);
    EXPECT_EQ(refused["Status"], "rejected");
    EXPECT_EQ(refused["Reason"], "the record's seed is not the one the round was given");

    const Played played = Play(today["Seed"], 0.7);
    ASSERT_GT(played.score, 0);
    const json ranked = Submit(p, today, played.record, played.score);
    EXPECT_EQ(ranked["Status"], "ranked") << ranked.dump();
    EXPECT_EQ(ranked["Day"], "2027-01-02");
    // The second round of the day, however good, is practice and leaves the board alone.
    const Played better = Play(today["Seed"], 0.55);
    const json practice = Submit(p, again, better.record, better.score);
    EXPECT_EQ(practice["Status"], "practice");
    const json board = Board(p);
    ASSERT_EQ(board["data"]["Leaderboard"].size(), 1u);
    EXPECT_EQ(board["data"]["Leaderboard"][0]["StatValue"], played.score);

    // Yesterday's round, kept by a game that was offline, counts for yesterday when it comes.
    const Played late = Play(yesterdaysRound["Seed"], 0.6);
    EXPECT_EQ(Submit(p, yesterdaysRound, late.record, late.score)["Day"], "2027-01-01");
    const json previous = Board(p, kNewYearDay);
    ASSERT_EQ(previous["data"]["Leaderboard"].size(), 1u);
    EXPECT_EQ(previous["data"]["Leaderboard"][0]["StatValue"], late.score);
    EXPECT_EQ(Board(p)["data"]["Leaderboard"][0]["StatValue"], played.score);
    const json shown = DailyRun(p);
    EXPECT_EQ(shown["Day"], "2027-01-02");
    EXPECT_EQ(shown["NextDayAt"], "2027-01-03T00:00:00Z");
    EXPECT_EQ(shown["Today"], (json{{"Score", played.score}, {"Position", 0}}));
    EXPECT_EQ(shown["Yesterday"], (json{{"Score", late.score}, {"Position", 0}}));
    EXPECT_TRUE(DailyRun(q)["Yesterday"].is_null());
}

TEST_F(DailyRuns, TheGamePlaysTheServersRunAndTheSecondOfTheDayIsPractice) {
    if (database->OnPostgres()) GTEST_SKIP() << "one server process on a SQLite file is enough here";
    const auto secretFile = dir / "daily.key";
    const std::string secret = "k3y-only-in-the-file-7f19";
    std::ofstream(secretFile) << secret << "\n";
    std::ofstream(dir / "title-data.json") << R"({"Version":"1.0"})";
    BackendProcess server((dir / "process.sqlite").string(), (dir / "title-data.json").string(), 0,
                          {"--daily-secret-file", secretFile.string()});
    ASSERT_GT(server.Port(), 0) << server.Log();
    const std::string backend = " --backend http://127.0.0.1:" + std::to_string(server.Port());
    // One device: the second round of the day on it is practice, on the day's one seed.
    const auto device = dir / "device";
    const int64_t day = DayOf(NowMs());
    const auto [first, firstSummary] = PlayWith(backend, 0.7, device);
    const auto [second, secondSummary] = PlayWith(backend, 0.7, device);
    if (DayOf(NowMs()) != day) GTEST_SKIP() << "the two rounds fell on two days of the server's clock";
    // An input script plays it, so the first is refused as the bot's; it is still the day's one.
    EXPECT_EQ(firstSummary.value("ranked", ""), "rejected") << firstSummary.dump();
    EXPECT_EQ(firstSummary.value("ranked_reason", ""), "played by the bot");
    EXPECT_EQ(secondSummary.value("ranked", ""), "practice") << secondSummary.dump();
    auto seedOf = [](const std::string& record) { return record.substr(record.find("\nseed ") + 6, 12); };
    EXPECT_EQ(seedOf(first.record), seedOf(second.record));
    EXPECT_EQ(first.score, second.score);
    EXPECT_EQ(server.Stop(SIGTERM), 0);
    EXPECT_EQ(server.Log().find(secret), std::string::npos) << "the key is never logged";
    EXPECT_NE(server.Log().find("daily run seeds keyed by the secret file"), std::string::npos) << server.Log();
}

}  // namespace
}  // namespace nuxa::server::testing
