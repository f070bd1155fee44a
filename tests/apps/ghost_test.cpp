// A ghost never changes the round: the same round played beside the ghost of an earlier best, or
// with none, ends in the same summary, and its record replays to that summary. And a board's
// leader can be raced: the backend keeps the record of the round that ranks first, and a player
// who asks for it gets that round back as a ghost, re-played on their own device.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "ProgramRun.h"
#include "engine/input/RoundRecord.h"
#include "server/BackendProcess.h"

namespace nuxa::test {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Ghost, ARoundBesideAGhostEndsAsOneWithout) {
    const fs::path root = FreshFolder("ghost");
    // The best to race: a round that crashes early.
    const auto best = RunNuxaStar(
        root / "best", "--headless --scene InGame --mode endless --seed 5 --seconds 30 --summary --input " +
                           Script("endless-taps-crash.txt"));
    ASSERT_EQ(best.exitCode, 0);
    ASSERT_TRUE(fs::exists(root / "best" / "ghosts" / "endless.trail"));

    fs::create_directories(root / "with");
    fs::copy(root / "best" / "ghosts", root / "with" / "ghosts");
    const std::string round =
        "--headless --scene InGame --mode endless --seed 7 --seconds 40 --summary --input " +
        Script("endless-crash-continue.txt");
    const auto with = RunNuxaStar(root / "with", round + " --record '" + (root / "with.txt").string() + "'");
    const auto without = RunNuxaStar(root / "without", round);
    ASSERT_EQ(with.exitCode, 0);
    ASSERT_EQ(without.exitCode, 0);
    const std::string log = ReadText(root / "with" / "nuxa-star.log");
    EXPECT_NE(log.find("GHOST: racing the best round of endless"), std::string::npos) << log;
    const auto summary = SummaryOf(with.output);
    ASSERT_FALSE(summary.is_null());
    EXPECT_EQ(summary, SummaryOf(without.output));

    const auto replay =
        RunNuxaStar(root / "replay", "--headless --summary --replay '" + (root / "with.txt").string() + "'");
    ASSERT_EQ(replay.exitCode, 0);
    EXPECT_EQ(SummaryOf(replay.output), summary);
    fs::remove_all(root);
}

// The kept best moves only for a better round: a higher Endless score, a Mission win with more
// stars (a level that crashed keeps none).
TEST(Ghost, TheKeptBestIsReplacedOnlyByABetterRound) {
    const fs::path data = FreshFolder("ghost-best");
    auto keptScore = [&](const std::string& name) -> int {
        std::ifstream in(data / "ghosts" / (name + ".trail"));
        std::string header, kind, version, word;
        int score = -1;
        if (!(in >> header >> kind >> version >> word >> score)) return -1;
        return score;
    };
    const std::string endless = "--headless --scene InGame --mode endless --seconds 30 --input ";
    const std::string mission =
        "--headless --scene InGame --mode mission --level Planet_2_Level_1 --seconds 40 ";
    std::ofstream(data.parent_path() / "ghost-best-one-tap.txt") << "0.5 tap\n";
    const std::string oneTap = "'" + (data.parent_path() / "ghost-best-one-tap.txt").string() + "'";
    const struct {
        const char* name;
        std::string arguments;
        const char* ghost;
        int kept;  // the kept score after the run; -1: none
    } runs[] = {
        {"an endless round", endless + Script("endless-crash-continue.txt") + " --seed 7", "endless", 17},
        {"a worse endless round", endless + oneTap + " --seed 5", "endless", 17},
        {"a level that crashed", mission + "--seed 2 --input " + oneTap, "mission-Planet_2_Level_1", -1},
        {"a won level", mission + "--seed 2 --input " + Script("mission-taps-win.txt"),
         "mission-Planet_2_Level_1", 3},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        ASSERT_EQ(RunNuxaStar(data, run.arguments).exitCode, 0);
        EXPECT_EQ(keptScore(run.ghost), run.kept);
    }
    fs::remove_all(data);
}

using nlohmann::json;

json Post(httplib::Client& client, const std::string& operation, const json& body,
          const std::string& ticket = "") {
    httplib::Headers headers;
    if (!ticket.empty()) headers.emplace("X-Authorization", ticket);
    auto answer = client.Post("/Client/" + operation, headers, body.dump(), "application/json");
    return answer ? json::parse(answer->body, nullptr, false) : json();
}

// The record with the script's mark taken off, as the same taps by hand would have made it.
std::string ByHand(const std::string& record) {
    std::istringstream in(record.substr(0, record.rfind("end ")));
    std::string body;
    for (std::string line; std::getline(in, line);)
        body += (line.starts_with("option script ") ? "option script " : line) + "\n";
    return nuxa::RoundRecord::Sealed(body);
}

TEST(Ghost, ThePlayerMayRaceTheLeadersRound) {
    const fs::path root = FreshFolder("ghost-leader");
    const std::string titleData = (root / "title-data.json").string();
    std::ofstream(titleData) << R"({"Version":"1.0","MaxCrashEndlessOpps":"3"})";
    server::testing::BackendProcess backend((root / "db.sqlite").string(), titleData);
    ASSERT_GT(backend.Port(), 0) << backend.Log();
    const std::string url = "http://127.0.0.1:" + std::to_string(backend.Port());

    // The leader's round: handed out by the backend, played, submitted and ranked.
    httplib::Client client("127.0.0.1", backend.Port());
    const json login = Post(client, "LoginWithCustomID",
                            {{"TitleId", "NX7Q2"}, {"CustomId", "leader"}, {"CreateAccount", true}});
    const std::string ticket = login["data"].value("SessionTicket", "");
    // One tap, then straight on: nearly every seed crashes within a few seconds; another round
    // is asked for when this one's did not.
    std::ofstream(root / "one-tap.txt") << "0.5 tap\n";
    json ranked = json::object();
    for (int attempt = 0; attempt < 3 && ranked.value("Status", "") != "ranked"; ++attempt) {
        const auto issued = std::chrono::steady_clock::now();
        const json round = Post(client, "ExecuteCloudScript", {{"FunctionName", "StartRankedRound"}},
                                ticket)["data"]["FunctionResult"];
        ASSERT_TRUE(round.contains("Seed")) << round.dump();
        const auto played =
            RunNuxaStar(root / "leader", "--headless --scene InGame --mode endless --seconds 11 --seed " +
                                             std::to_string(round["Seed"].get<uint32_t>()) + " --input '" +
                                             (root / "one-tap.txt").string() + "' --record '" +
                                             (root / "leader.txt").string() + "'");
        ASSERT_EQ(played.exitCode, 0);
        const std::string record = ByHand(ReadText(root / "leader.txt"));
        // The backend allows 2 s between its clock and the round's length.
        std::this_thread::sleep_until(issued + std::chrono::milliseconds(9200));
        ranked = Post(client, "ExecuteCloudScript",
                      {{"FunctionName", "SubmitRankedRound"},
                       {"FunctionParameter", {{"Token", round["Token"]}, {"Record", record}}}},
                      ticket)["data"]["FunctionResult"];
    }
    ASSERT_EQ(ranked["Status"], "ranked") << ranked.dump();

    // Another player, who asks to race the leader, in a round of their own.
    fs::create_directories(root / "racer");
    std::ofstream(root / "racer" / "prefs.json")
        << R"({"version":1,"values":{"GhostLeader":{"type":"int","value":1}}})";
    const auto race = RunNuxaStar(root / "racer",
                                  "--headless --scene InGame --mode endless --seed 9 --seconds 4 --summary "
                                  "--input " +
                                      Script("endless-taps-crash.txt") + " --backend " + url + " --record '" +
                                      (root / "race.txt").string() + "'");
    ASSERT_EQ(race.exitCode, 0);
    const std::string log = ReadText(root / "racer" / "nuxa-star.log");
    EXPECT_NE(log.find("GHOST: racing the leader"), std::string::npos) << log;
    // Its record replays to its summary: the leader's ghost changed nothing either.
    const auto replay =
        RunNuxaStar(root / "replay", "--headless --summary --replay '" + (root / "race.txt").string() + "'");
    EXPECT_EQ(SummaryOf(replay.output), SummaryOf(race.output));
    fs::remove_all(root);
}

}  // namespace
}  // namespace nuxa::test
