// Rounds played slower than full speed rank on "LeagueAssisted", never on "League": the board is
// chosen from the re-play of the record, not from anything the submission says.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/input/RoundRecord.h"
#include "server/BackendFixture.h"
#include "server/Operations.h"
#include "server/RoundChecker.h"

namespace nuxa::server::testing {
namespace {

const std::string kGame = std::string(NUXA_BINARY_DIR) + "/nuxa-star";

class AssistedLeague : public BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        CheckLimits limits;
        limits.cpu = std::chrono::seconds(60);
        limits.wall = std::chrono::seconds(120);
        std::filesystem::create_directories(dir / "verifiers");
        options.ranked.checker = std::make_shared<RoundChecker>(kGame, dir / "verifiers", 2, limits);
        options.clientStatisticWrites = false;
        options.wallClockMs = [this] { return nowMs; };
        options.ranked.nextSeed = [] { return 41u; };
        options.ranked.dailySecret = "a test's daily secret";
        Start();
    }

    // Runs the game on a data folder of its own; its summary line.
    json Run(const std::string& data, const std::string& arguments) {
        const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + kGame +
                                    "' --headless --summary --data-dir '" + (dir / data).string() + "' " +
                                    arguments + " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        std::string output;
        char buffer[4096];
        while (pipe && std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        if (pipe) pclose(pipe);
        const size_t at = output.rfind('{');
        return at == std::string::npos ? json() : json::parse(output.substr(at), nullptr, false);
    }

    // An Endless round of the given seed tapped at an even beat, with its record as a person's
    // taps make it (no script named).
    std::string PlayTapped(const std::string& data, uint32_t seed, const std::string& extra,
                           const std::string& mode = "endless") {
        std::string script;
        for (int i = 0; i < 300; ++i) script += std::to_string(0.5 + i * 0.6) + " tap\n";
        std::ofstream(dir / (data + "-taps.txt")) << script;
        const auto record = dir / (data + "-round.txt");
        Run(data, "--scene InGame --mode " + mode + " --seconds 150 --seed " + std::to_string(seed) +
                      " --input '" + (dir / (data + "-taps.txt")).string() + "' --record '" +
                      record.string() + "' " + extra);
        std::ifstream in(record, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string body = text.str().substr(0, text.str().rfind("end "));
        const size_t at = body.find("option script 1\n");
        if (at != std::string::npos) body.replace(at, 16, "option script \n");
        return RoundRecord::Sealed(body);
    }

    json StartRound(const Player& p, const std::string& mode = "endless") {
        return Call("ExecuteCloudScript",
                    json{{"FunctionName", "StartRankedRound"}, {"FunctionParameter", {{"Mode", mode}}}},
                    p.ticket)["data"]["FunctionResult"];
    }
    json Submit(const Player& p, const std::string& record, const json& claims, json round = nullptr) {
        if (round.is_null()) round = StartRound(p);
        nowMs += 200'000;  // the round's play time passes
        json parameter = claims;
        parameter["Token"] = round["Token"];
        parameter["Record"] = record;
        return Call("ExecuteCloudScript",
                    json{{"FunctionName", "SubmitRankedRound"}, {"FunctionParameter", parameter}},
                    p.ticket)["data"]["FunctionResult"];
    }

    std::optional<int> Statistic(const Player& p, const std::string& name) {
        json answer = Call("GetPlayerStatistics", json{{"StatisticNames", {name}}}, p.ticket);
        if (answer["data"]["Statistics"].empty()) return std::nullopt;
        return answer["data"]["Statistics"][0]["Value"].get<int>();
    }

    int64_t nowMs = 1'800'000'000'000;
};

TEST_F(AssistedLeague, SlowedRoundsRankOnTheAssistedBoardWhateverTheClientSays) {
    // One speed set in the settings, so it lives in the preferences the record starts from and
    // not on the command line: only the re-play can tell.
    std::ofstream(dir / "settings.txt")
        << "0.5 click SettingButton\n1 click ComfortTab\n1.5 click SpeedSlower\n2 click SpeedSlower\n";
    Run("slowed", "--scene Main --seconds 3 --input '" + (dir / "settings.txt").string() + "'");
    struct Case {
        const char* name;
        std::string data, extra;
        bool assisted;
    };
    // The assisted ones first: the main board must still be empty after them.
    const Case cases[] = {
        {"--game-speed 0.5", "half", "--game-speed 0.5", true},
        {"80% from the settings", "slowed", "", true},
        {"full speed", "full", "", false},
    };
    const json claims = {{"Statistic", "League"}, {"Assisted", false}, {"GameSpeed", 1}};
    const Player p = Login("comfort");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string record = PlayTapped(c.data, 41, c.extra);
        ASSERT_NE(record.find("\nticks "), std::string::npos);
        const json result = Submit(p, record, claims);
        ASSERT_EQ(result["Status"], "ranked") << result.dump();
        EXPECT_EQ(result["Statistic"], c.assisted ? "LeagueAssisted" : "League");
        EXPECT_EQ(Statistic(p, "LeagueAssisted"), result["Score"].get<int>())
            << "every round here scores the same";
        if (c.assisted) {
            EXPECT_EQ(Statistic(p, "League"), std::nullopt) << "an assisted round on the main board";
        }
    }
    EXPECT_TRUE(Statistic(p, "League").has_value());

    // Nor may a client post the assisted board itself.
    Call("UpdatePlayerStatistics", R"({"Statistics":[{"StatisticName":"LeagueAssisted","Value":99999}]})",
         p.ticket);
    EXPECT_EQ(last.httpStatus, 403);
}

TEST_F(AssistedLeague, ASlowedDailyRoundRanksOnTheAssistedDailyBoard) {
    const Player p = Login("daily");
    const json round = StartRound(p, "daily");
    ASSERT_TRUE(round.contains("Seed")) << round.dump();
    const std::string record =
        PlayTapped("daily", round["Seed"].get<uint32_t>(), "--game-speed 0.7", "daily");
    const json result = Submit(p, record, {{"Statistic", "Daily"}}, round);
    ASSERT_EQ(result["Status"], "ranked") << result.dump();
    EXPECT_EQ(result["Statistic"], "DailyAssisted");
    EXPECT_EQ(Statistic(p, "DailyAssisted"), result["Score"].get<int>());
    EXPECT_EQ(Statistic(p, "Daily"), std::nullopt);
}

}  // namespace
}  // namespace nuxa::server::testing
