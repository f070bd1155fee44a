// Ranked rounds end to end: rounds played by the real game (headless), submitted through
// ExecuteCloudScript and re-played by the real checking game in its confined child process.
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <httplib.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/input/RoundRecord.h"
#include "server/BackendFixture.h"
#include "server/BackendHttpServer.h"
#include "server/Operations.h"

namespace nuxa::server::testing {
namespace {

// The tests run the built programs as separate processes, so both must exist in the build folder
// before these tests start.
const std::string kGame = std::string(NUXA_BINARY_DIR) + "/nuxa-star";
// What the backend re-plays records with.
const std::string kChecker = std::string(NUXA_BINARY_DIR) + "/nuxa-check";

// The record with its body changed by `edit` and its checksum made to match again, as a forger
// with the game's source would do.
std::string Reseal(const std::string& record, const std::function<void(std::vector<std::string>&)>& edit) {
    std::vector<std::string> lines;
    // Cuts at the last "end ", so the old checksum line is gone before the edit and Sealed gets
    // the body alone. That is why handmade records can close with a placeholder such as "end 0".
    std::istringstream in(record.substr(0, record.rfind("end ")));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The edit sees lines without their newlines: the title is lines[0] and the build is lines[1],
    // which some edits rely on.
    edit(lines);
    std::string body;
    for (const auto& line : lines) body += line + "\n";
    return nuxa::RoundRecord::Sealed(body);
}

// A record as a person's taps make it: the same events, without the script or bot that made them.
std::string AsPlayedByHand(const std::string& record) {
    return Reseal(record, [](std::vector<std::string>& lines) {
        for (auto& line : lines) {
            // The key stays and only its value goes. "option " is 7 characters long, so the search
            // from 7 finds the space after the key: "option script a.txt" becomes "option script
            // ".
            if (line.starts_with("option script ") || line.starts_with("option autoplay ")) line = line.substr(0, line.find(' ', 7) + 1);
        }
    });
}

// Reads in binary so that the bytes match what the checksum was made over. A file that can't be
// opened gives an empty string.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What one run of the game leaves behind: the sealed record it wrote and the summary it printed.
// The summary is a discarded value if the output did not parse, so tests check it before use.
struct PlayedRound {
    std::string record;
    json summary;
};

// Sets up a backend that ranks rounds with the real checker, and offers the steps of a ranked
// round: StartRound gives the token and seed, Play makes a record for that seed, PlayTime moves
// the backend's clock on by the round's length, and Submit hands the record in. The order matters:
// the seed is not known before StartRound, and a submission without PlayTime is turned down as too
// fast.
class RankedRounds : public BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        // Holds extra checking programs, each named after the build id whose records it re-plays.
        // It starts out empty, and tests put scripts into it.
        verifiers = dir / "verifiers";
        std::filesystem::create_directories(verifiers);
        // Roomy: the sanitizer build re-plays many times slower.
        CheckLimits limits;
        limits.cpu = std::chrono::seconds(60);
        limits.wall = std::chrono::seconds(120);
        // The third argument is the number of checks that may run at the same time.
        options.ranked.checker = std::make_shared<RoundChecker>(kChecker, verifiers, 4, limits);
        // With direct posts of the League turned off, a League score seen in these tests has to
        // come from a ranked round.
        options.clientStatisticWrites = false;
        // Reads the member on each call, so a test moves the backend's time by changing nowMs,
        // without a restart.
        options.wallClockMs = [this] { return nowMs; };
        // One seed for every round, so that one played round can be submitted with many tokens.
        options.ranked.nextSeed = [] { return 77u; };
        // The base SetUp had to run first because it provides `dir`. This start makes the backend
        // take up the options set above.
        Start();
    }

    // Plays an Endless round with the game: `script` lines (time and event) or, when empty, the bot.
    PlayedRound Play(uint32_t seed, const std::string& script, const std::string& extra = "") {
        // Counts over all tests of the process, so each run gets a folder of its own and can't
        // read the record or saved data of an earlier one.
        static int runs = 0;
        const auto runDir = dir / ("run" + std::to_string(++runs));
        std::filesystem::create_directories(runDir);
        std::string arguments = "--headless --scene InGame --mode endless --seconds 150 --summary --seed " +
                                std::to_string(seed) + " --data-dir '" + (runDir / "data").string() + "' --record '" +
                                (runDir / "round.txt").string() + "' " + extra;
        if (script.empty()) {
            arguments += " --autoplay --bot human";
        } else {
            // The temporary stream is closed at the end of the statement, so the script is
            // complete before the game opens it.
            std::ofstream(runDir / "script.txt") << script;
            arguments += " --input '" + (runDir / "script.txt").string() + "'";
        }
        // The dummy drivers let the game run without a screen or sound device. Its error output is
        // dropped so that it can't mix with the summary.
        FILE* pipe = popen(("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + kGame + "' " + arguments + " 2>/dev/null").c_str(), "r");
        std::string output;
        char buffer[4096];
        while (pipe && std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        if (pipe) pclose(pipe);
        PlayedRound round;
        // Takes everything from the last brace on, which skips whatever was printed before the
        // summary. This works as long as the summary contains no nested object.
        round.summary = json::parse(output.substr(output.rfind('{')), nullptr, false);
        round.record = ReadText(runDir / "round.txt");
        return round;
    }

    // Taps at an even beat, which survives a while and then crashes: a different round per seed.
    static std::string Taps(double every, int count) {
        std::string script;
        // Taps(0.7, 400) gives taps at 0.5, 1.2, 1.9 and so on up to 279.8 seconds. The count is
        // meant to outlast the 150 seconds that Play allows, so a round does not end for lack of
        // taps.
        for (int i = 0; i < count; ++i) script += std::to_string(0.5 + i * every) + " tap\n";
        return script;
    }

    // The taps the human-model bot makes in a round of `seed`, as a timed script: a round that
    // lasts, played through the script path.
    std::string BotTaps(uint32_t seed) {
        // Plays the round twice over, in effect: once here with the bot to learn the taps, and
        // again by the caller, who feeds the returned script to Play with the same seed.
        const PlayedRound bot = Play(seed, "");
        std::istringstream in(bot.record);
        std::string script;
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            int64_t tick = 0;
            int call = 0;
            std::string event;
            // Input lines start with a tick, a call number and an event. Header lines start with a
            // word, so reading the tick fails and they are passed over. At 120 ticks a second, a
            // "down" at tick 90 becomes "0.750000 tap".
            if (words >> tick >> call >> event && event == "down") script += std::to_string(tick / 120.0) + " tap\n";
        }
        return script;
    }

    json Function(const std::string& name, const json& parameter, const Player& p) {
        // Returns the whole envelope; the function's own answer is in data.FunctionResult.
        json answer = Call("ExecuteCloudScript", json{{"FunctionName", name}, {"FunctionParameter", parameter}}, p.ticket);
        return answer;
    }
    json StartRound(const Player& p) {
        json answer = Function("StartRankedRound", json::object(), p);
        // EXPECT and not ASSERT, since ASSERT can't be used in a function that returns a value.
        // The same holds for Submit.
        EXPECT_EQ(answer["code"], 200) << answer.dump();
        return answer["data"]["FunctionResult"];
    }
    // Returns the function's result with its Status and Reason. A rejected or pending round still
    // answers with code 200, so a different code here means that the call itself failed. Without
    // `claimed` the request carries no Score at all.
    json Submit(const Player& p, const std::string& token, const std::string& record,
                std::optional<int64_t> claimed = std::nullopt) {
        json parameter = {{"Token", token}, {"Record", record}};
        if (claimed) parameter["Score"] = *claimed;
        json answer = Function("SubmitRankedRound", parameter, p);
        EXPECT_EQ(answer["code"], 200) << answer.dump();
        return answer["data"]["FunctionResult"];
    }
    // Lets the round's play time pass on the backend's clock.
    void PlayTime(const std::string& record) {
        const auto at = record.find("\nticks ");
        // The search text is 7 characters long, and the number after it is the round's length in
        // ticks. 240 ticks give 240 * 1000 / 120 + 1 = 2001 ms. The extra millisecond makes up for
        // the division rounding down: 100 ticks last 833.3 ms and give 834.
        nowMs += std::stoll(record.substr(at + 7)) * 1000 / 120 + 1;
    }
    std::optional<int> League(const Player& p) {
        json answer = Call("GetPlayerStatistics", R"({"StatisticNames":["League"]})", p.ticket);
        // No entry is told apart from a score of 0, so tests can check that nothing was ever
        // ranked.
        if (answer["data"]["Statistics"].empty()) return std::nullopt;
        return answer["data"]["Statistics"][0]["Value"].get<int>();
    }
    std::string Reason(const json& result) { return result.value("Status", "") + ": " + result.value("Reason", ""); }

    std::filesystem::path verifiers;
    // An arbitrary fixed start, so results don't depend on the real time. In these tests it moves
    // only through PlayTime.
    int64_t nowMs = 1'800'000'000'000;
};

TEST_F(RankedRounds, ClientsCannotPostTheLeagueButOtherStatistics) {
    const Player p = Login("poster");
    json league = Call("UpdatePlayerStatistics", R"({"Statistics":[{"StatisticName":"League","Value":2147483647}]})", p.ticket);
    // Refused with 403, and the check of League below shows that nothing was stored despite the
    // request.
    EXPECT_EQ(last.httpStatus, 403);
    EXPECT_EQ(league["error"], "APINotEnabledForGameClientAccess");
    EXPECT_EQ(league["errorCode"], 1082);
    EXPECT_EQ(League(p), std::nullopt);
    PostStatistic(p, "Points", 5);
}

TEST_F(RankedRounds, HonestRoundsAreRankedWithTheClientsScore) {
    const Player p = Login("honest");
    int best = 0;
    struct Case {
        uint32_t seed;
        double beat;  // 0: the bot's taps
        int continues = 0;
    };
    // After the first crash: the continue, the rewarded video watched to its end and closed.
    const std::string withContinue = "0.5 tap\n8 click btnContenue\n15 click AdCloseButton\n16 tap\n" + Taps(0.8, 60);
    // A positive beat taps evenly, 0 uses the bot's taps, and a negative one plays the script with
    // the continue, the only case that expects a continue in the summary.
    for (const Case c : {Case{1, 0.7}, Case{5, 0.55}, Case{9, 0}, Case{77, 0}, Case{3, -1, 1}}) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        // The restart below makes the backend take up this seed source. The player, the ticket and
        // the League entry carry over from one start to the next, which the running best further
        // down depends on.
        options.ranked.nextSeed = [&] { return c.seed; };
        Start();
        const json round = StartRound(p);
        const PlayedRound played =
            Play(round["Seed"], c.beat > 0 ? Taps(c.beat, 400) : c.beat < 0 ? withContinue : BotTaps(c.seed));
        ASSERT_TRUE(played.summary.is_object());
        // A round still running when the game's time is up has no final result to compare.
        ASSERT_NE(played.summary["result"], "running");
        EXPECT_EQ(played.summary["continues"], c.continues);
        // The script option has to be blanked, as the record is submitted as if a person had made
        // the taps.
        const std::string record = AsPlayedByHand(played.record);
        PlayTime(record);
        const json result = Submit(p, round["Token"], record, played.summary["score"].get<int64_t>());
        EXPECT_EQ(result["Status"], "ranked") << Reason(result);
        EXPECT_EQ(result["Score"], played.summary["score"]);
        // The board keeps the highest score, so a later and lower round must leave it unchanged.
        best = std::max(best, played.summary["score"].get<int>());
        EXPECT_EQ(League(p), best);
        // A resend gets the same answer.
        EXPECT_EQ(Submit(p, round["Token"], record), result);
    }
}

TEST_F(RankedRounds, ForgeriesAreRejectedWithTheirReason) {
    const Player p = Login("forger");
    const Player other = Login("other");
    // This token is kept unused until the end of the test. Its seed is enough to play the round,
    // and since each StartRound here gives the same seed, the one record also fits the tokens
    // drawn in the loop.
    const json first = StartRound(p);
    const PlayedRound honest = Play(first["Seed"], BotTaps(first["Seed"]));
    const std::string record = AsPlayedByHand(honest.record);
    const int64_t score = honest.summary["score"];
    // The cases that cut or add inputs need a round long enough for the edit to change its score.
    ASSERT_GT(score, 20);

    // Keeps the option that names the bot, unlike `record`, so that it can be refused for it.
    auto bot = Play(first["Seed"], "");
    // Input lines follow the tick count.
    auto firstInput = [](std::vector<std::string>& lines) {
        // Gives the position just after the tick count, where the inputs begin.
        return std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("ticks "); }) + 1;
    };
    // Drops the later half of the inputs: with 100 input lines the last 50 go, and the header is
    // left alone.
    auto cut = Reseal(record, [&](auto& lines) { lines.erase(lines.end() - (lines.end() - firstInput(lines)) / 2, lines.end()); });
    auto added = Reseal(record, [&](auto& lines) {
        // Forty extra taps, each lifted one tick after it went down, starting 7 ticks apart: 200
        // and 201, 207 and 208, up to 473 and 474.
        for (int t = 0; t < 40; ++t) {
            lines.push_back(std::to_string(200 + 7 * t) + " 1 down 0 270 480");
            lines.push_back(std::to_string(201 + 7 * t) + " 1 up 0 270 480");
        }
        // Puts the new taps in their place by tick. stoll reads just the leading number, so the
        // sort must start after the header, whose lines have none. Being stable, it keeps each
        // "down" before its "up" and recorded events ahead of added ones on the same tick.
        std::stable_sort(firstInput(lines), lines.end(), [](const std::string& a, const std::string& b) {
            return std::stoll(a) < std::stoll(b);
        });
    });
    auto reseed = [&](const std::string& r) {
        return Reseal(r, [](auto& lines) {
            for (auto& line : lines)
                if (line.starts_with("seed ")) line = "seed 4242";
        });
    };
    // A well-formed id that has no checker, so the round has to wait as pending instead of being
    // rejected.
    auto unknownBuild = Reseal(record, [](auto& lines) { lines[1] = "build 00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff"; });
    // At 120 ticks a second this claims about 96 days of play. The inputs are unchanged, so only
    // the stated length can be the reason for the refusal.
    auto tooLong = Reseal(record, [](auto& lines) {
        for (auto& line : lines)
            if (line.starts_with("ticks ")) line = "ticks 999999999";
    });
    std::string tooLarge = record;
    // The padding alone is as long as the limit, so the record is over it whatever its own length.
    // It is not sealed again, yet the expected reason is the size, so the size has to be checked
    // before the checksum.
    tooLarge.insert(tooLarge.find("\nend "), std::string(options.ranked.maxRecordBytes, 'x'));
    // More crashes before the game is over than this server's title data allows.
    auto moreCrashes = Reseal(record, [](auto& lines) { lines.insert(lines.begin() + 4, "option crash-limit 9"); });
    auto mission = Reseal(record, [](auto& lines) {
        for (auto& line : lines) {
            if (line.starts_with("option mode ")) line = "option mode mission";
            if (line.starts_with("option level ")) line = "option level Planet_1_Level_1";
        }
    });

    struct Case {
        const char* what;
        std::string record;
        std::optional<int64_t> claim;
        const char* status;
        const char* reason;  // the start of the reason
        bool forgedToken = false;
        bool otherPlayer = false;
        bool tooFast = false;
    };
    // The edited records are sealed again, apart from the "too large" and "damaged" ones, so their
    // checksums hold and the backend must find the actual forgery. "damaged" swaps the last two
    // checksum digits for 00 and keeps the length.
    const Case cases[] = {
        {"claims more", record, score + 50, "rejected", "the re-play scores"},
        {"inputs cut", cut, score, "rejected", "the re-play scores"},
        {"inputs added", added, score, "rejected", "the re-play scores"},
        {"bot", bot.record, std::nullopt, "rejected", "played by the bot"},
        {"other seed", reseed(record), score, "rejected", "the record's seed is not the one"},
        {"other mode", mission, std::nullopt, "rejected", "the record is not of the round that was started"},
        {"other crash limit", moreCrashes, score, "rejected", "the round was played with a crash limit of \"9\""},
        {"too fast", record, score, "rejected", "submitted faster than the round could have been played", false, false, true},
        {"unknown build", unknownBuild, score, "pending", "no checker for this build yet"},
        {"too long", tooLong, score, "rejected", "the round is too long"},
        {"too large", tooLarge, score, "rejected", "the record is too large"},
        {"damaged", record.substr(0, record.size() - 3) + "00\n", score, "rejected", "the record does not re-play"},
        {"another player's token", record, score, "rejected", "the round token belongs to another player", false, true},
        {"a forged token", record, score, "rejected", "not a round token of this server", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case draws a fresh token, because a token that already has an answer would return
        // that answer instead of having the record checked.
        std::string token = StartRound(p)["Token"];
        if (c.forgedToken) token = std::string(64, 'a');
        // The "too fast" case leaves the clock where it was when the round started.
        if (!c.tooFast) PlayTime(record);
        const json result = Submit(c.otherPlayer ? other : p, token, c.record, c.claim);
        EXPECT_EQ(result["Status"], c.status) << Reason(result);
        // Compares the beginning only, as some reasons go on with details such as the two scores.
        EXPECT_TRUE(result.value("Reason", "").starts_with(c.reason)) << Reason(result);
    }
    // Neither the player who submitted nor the one who tried a foreign token may have got onto the
    // board.
    EXPECT_EQ(League(p), std::nullopt);
    EXPECT_EQ(League(other), std::nullopt);

    // A token used twice: the second submission gets the first one's answer, whatever it holds.
    PlayTime(record);
    const json ranked = Submit(p, first["Token"], record, score);
    ASSERT_EQ(ranked["Status"], "ranked") << Reason(ranked);
    // The second record is a forgery with a higher claim. Getting the earlier answer back shows
    // that it was not checked or ranked afresh.
    EXPECT_EQ(Submit(p, first["Token"], added, score + 100), ranked);
    EXPECT_EQ(League(p), score);
}

// Checking games that misbehave, put in the verifier folder under made-up build ids.
TEST_F(RankedRounds, ABadCheckIsARejectionAndTheBackendGoesOn) {
    CheckLimits limits;
    // Tight limits keep the test short. The spinning script uses up its one second of CPU well
    // before the 4 seconds of wall time, so the CPU limit is the one reported.
    limits.cpu = std::chrono::seconds(1);
    limits.wall = std::chrono::seconds(4);
    options.ranked.checker = std::make_shared<RoundChecker>(kChecker, verifiers, 2, limits);
    Start();
    // A port that listens, and a file of the backend's: neither may be reached from a check.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is left at 0, so the system picks a free one and getsockname reads it back for the
    // script.
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Nobody calls accept, and nobody needs to: the system completes connections into the backlog,
    // so a check that could reach the port would succeed in connecting.
    ASSERT_EQ(listen(listener, 4), 0);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);
    std::ofstream(dir / "secret.txt") << "backend data";

    struct Case {
        const char* what;
        std::string script;
        const char* status;
        std::string reason;
        int score = 0;
    };
    // The first three scripts must end in rejections that name their kind of failure. In "fails",
    // the text printed to the error output reappears in the reason without its "nuxa-star: "
    // prefix. The last script reports through its score: 3, for example, would mean that both the
    // connection and the file were reachable, and 0 means that nothing was.
    const Case cases[] = {
        {"crashes", "kill -SEGV $$", "rejected", "the re-play crashed"},
        {"spins", "while :; do :; done", "rejected", "the re-play ran over its CPU time limit"},
        {"fails", "echo 'nuxa-star: recorded round: damaged' >&2; exit 2", "rejected",
         "the record does not re-play: recorded round: damaged"},
        // Scores 1 for a connection it could make, 2 for the backend's file it could read, 4 for
        // anything in its working folder besides its record and its output.
        {"confined",
         "s=0; (exec 3<>/dev/tcp/127.0.0.1/" + std::to_string(port) + ") 2>/dev/null && s=$((s+1)); cat '" +
             (dir / "secret.txt").string() + "' >/dev/null 2>&1 && s=$((s+2)); [ -n \"$(ls | grep -v -x -e round.txt -e out.txt -e err.txt)\" ] && s=$((s+4)); " +
             "echo '{\"score\":'$s',\"mode\":\"endless\",\"result\":\"crashed\",\"continues\":0}'",
         "ranked", "", 0},
    };
    const Player p = Login("checks");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The build id must be the same as the file's name in the verifier folder, since that is
        // how the record finds its checker.
        const std::string build = "abcdef0" + std::to_string(++n);
        const auto program = verifiers / build;
        // Bash is needed because /dev/tcp is its own feature and no real path.
        std::ofstream(program) << "#!/bin/bash\n" << c.script << "\n";
        // A file made by a stream is not executable. Others get the rights too, so that the check
        // does not depend on running as the file's owner.
        std::filesystem::permissions(program, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                  std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                                  std::filesystem::perms::others_exec);
        const json round = StartRound(p);
        // The smallest record that serves here: the seed matches the one the backend hands out,
        // there are no inputs, and Reseal replaces the "end 0" line with a proper one. The scripts
        // decide the outcome, not the content.
        const std::string record = Reseal("nuxa-star round 1\nbuild " + build +
                                              "\nseed 77\noption scene InGame\noption mode endless\nticks 120\nend 0\n",
                                          [](auto&) {});
        PlayTime(record);
        const json result = Submit(p, round["Token"], record);
        EXPECT_EQ(result["Status"], c.status) << Reason(result);
        EXPECT_TRUE(result.value("Reason", "").starts_with(c.reason)) << Reason(result);
        // Rejected rounds must show the default score of 0, and so must the confined one.
        EXPECT_EQ(result["Score"], c.score);
    }
    close(listener);
}

// A record of a build the backend has no checker for waits, and is ranked once one is added.
TEST_F(RankedRounds, APendingRoundIsCheckedWhenItsVerifierComes) {
    const Player p = Login("early");
    const std::string build = "feedface01";
    const json round = StartRound(p);
    const std::string record = Reseal(
        "nuxa-star round 1\nbuild " + build + "\nseed 77\noption scene InGame\noption mode endless\nticks 240\nend 0\n",
        [](auto&) {});
    PlayTime(record);
    EXPECT_EQ(Submit(p, round["Token"], record)["Status"], "pending");
    // The recheck returns how many rounds it settled. With the folder still empty, the round has
    // to stay pending and not be lost or rejected.
    EXPECT_EQ(RecheckPendingRankedRounds(*store, options), 0) << "no verifier yet";
    const auto program = verifiers / build;
    // Stands in for a game of that build and reports 33 points for whatever record it gets.
    std::ofstream(program) << "#!/bin/sh\necho '{\"score\":33,\"mode\":\"endless\",\"result\":\"crashed\",\"continues\":0}'\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all | std::filesystem::perms::others_read |
                                              std::filesystem::perms::others_exec);
    EXPECT_EQ(RecheckPendingRankedRounds(*store, options), 1);
    // Sending the token again fetches the stored outcome. The record is empty to show that the one
    // kept from the first submission was used.
    const json result = Submit(p, round["Token"], "");
    EXPECT_EQ(result["Status"], "ranked") << Reason(result);
    EXPECT_EQ(League(p), 33);
}

// Beyond its slots the backend answers 429 with a retry time instead of queueing checks.
TEST_F(RankedRounds, ChecksBeyondTheSlotsAreRefusedWithARetryTime) {
    // One slot, so a single running check is enough to fill the checker. The pointer is kept here
    // to watch Running().
    auto checker = std::make_shared<RoundChecker>(kChecker, verifiers, 1);
    options.ranked.checker = checker;
    Start();
    const std::string build = "5e5e5e01";
    const auto program = verifiers / build;
    // The sleep holds the slot long enough for the second submission to arrive while the first is
    // being checked.
    std::ofstream(program) << "#!/bin/sh\nsleep 2\necho '{\"score\":3,\"mode\":\"endless\",\"result\":\"crashed\",\"continues\":0}'\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all | std::filesystem::perms::others_read |
                                              std::filesystem::perms::others_exec);
    const Player p = Login("crowd");
    const std::string record = Reseal(
        "nuxa-star round 1\nbuild " + build + "\nseed 77\noption scene InGame\noption mode endless\nticks 120\nend 0\n",
        [](auto&) {});
    // Both rounds start before the clock moves, so the one PlayTime call covers them both.
    const json first = StartRound(p), second = StartRound(p);
    PlayTime(record);
    json firstAnswer;
    // The lambda works on this test's locals by reference, so firstAnswer must not be read before
    // the join. The loop after it waits until the check really holds the slot; otherwise the
    // second submission could get in first.
    std::thread slow([&] {
        firstAnswer = Function("SubmitRankedRound", {{"Token", first["Token"]}, {"Record", record}}, p);
    });
    while (checker->Running() == 0) std::this_thread::yield();
    // Goes to the api directly because the test needs the HTTP status and the retry time, and
    // Submit would fail on any code but 200.
    ApiResponse busy = api->Handle({"ExecuteCloudScript",
                                    json{{"FunctionName", "SubmitRankedRound"},
                                         {"FunctionParameter", {{"Token", second["Token"]}, {"Record", record}}}}
                                        .dump(),
                                    p.ticket, "127.0.0.1"});
    slow.join();
    EXPECT_EQ(busy.httpStatus, 429);
    EXPECT_EQ(json::parse(busy.body)["error"], "APIConcurrentRequestLimitExceeded");
    EXPECT_EQ(busy.retryAfterSeconds, 1);
    EXPECT_EQ(firstAnswer["data"]["FunctionResult"]["Status"], "ranked") << firstAnswer.dump();
    // The refused one is not used up: sent again, it is checked.
    EXPECT_EQ(Submit(p, second["Token"], record)["Status"], "ranked");
}

}  // namespace
}  // namespace nuxa::server::testing

namespace nuxa::server::testing {
namespace {

// The hosted API's official C++ client SDK is not available here, so this speaks what it sends
// over HTTP: the SDK's query and headers, every declared field of the request (unset ones as
// null, the tags as an empty map), and it reads the answer as the SDK's result model does.
class ClientSdkCalls : public RankedRounds {
protected:
    // Sent in both the query and the X-PlayFabSDK header.
    static constexpr const char* kSdk = "XPlatCppSdk-3.111.230609";

    // The server is built after the base SetUp, whose last step starts the backend with the ranked
    // options. The long read timeout is there because a submission is answered only after the
    // round has been re-played.
    void SetUp() override {
        RankedRounds::SetUp();
        http = std::make_unique<BackendHttpServer>(api, HttpServerOptions{});
        std::string error;
        ASSERT_TRUE(http->Start(error)) << error;
        client = std::make_unique<httplib::Client>("127.0.0.1", http->Port());
        client->set_read_timeout(120);
    }
    void TearDown() override {
        // Taken down in the reverse order: the client, then the server it talks to, then the
        // backend below.
        client.reset();
        http.reset();
        RankedRounds::TearDown();
    }
    json Post(const std::string& operation, const json& body, const std::string& ticket) {
        // With the second header, errors also come as HTTP 200, so the status check below holds
        // for failing calls and callers must look at the envelope's code.
        httplib::Headers headers = {{"X-PlayFabSDK", kSdk}, {"X-ReportErrorAsSuccess", "true"}};
        // The login is sent before there is a ticket, so the header is left out instead of being
        // sent empty.
        if (!ticket.empty()) headers.emplace("X-Authorization", ticket);
        auto answer = client->Post("/Client/" + operation + "?sdk=" + kSdk, headers, body.dump(),
                                   "application/json; charset=utf-8");
        EXPECT_TRUE(answer);
        if (!answer) return json();
        EXPECT_EQ(answer->status, 200) << answer->body;
        return json::parse(answer->body, nullptr, false);
    }
    // ExecuteCloudScriptRequest as the SDK serialises it.
    json Execute(const std::string& name, const json& parameter, const std::string& ticket) {
        // The unset fields go out as explicit nulls, and the backend must treat them as if they
        // were absent.
        const json request = {{"CustomTags", json::object()},     {"FunctionName", name},
                              {"FunctionParameter", parameter},   {"GeneratePlayStreamEvent", nullptr},
                              {"RevisionSelection", nullptr},     {"SpecificRevision", nullptr}};
        const json envelope = Post("ExecuteCloudScript", request, ticket);
        EXPECT_EQ(envelope.value("code", 0), 200) << envelope.dump();
        const json data = envelope.value("data", json::object());
        // What ExecuteCloudScriptResult reads, with the types it reads them as.
        EXPECT_EQ(data.value("FunctionName", ""), name);
        EXPECT_TRUE(data["Revision"].is_number_integer());
        EXPECT_TRUE(data["ExecutionTimeSeconds"].is_number());
        EXPECT_TRUE(data["ProcessorTimeSeconds"].is_number());
        EXPECT_TRUE(data["MemoryConsumedBytes"].is_number_integer());
        EXPECT_TRUE(data["APIRequestsIssued"].is_number_integer());
        EXPECT_TRUE(data["HttpRequestsIssued"].is_number_integer());
        EXPECT_TRUE(data["Logs"].is_array());
        return data;
    }

    std::unique_ptr<BackendHttpServer> http;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(ClientSdkCalls, BothFunctionsAnswerTheSdksRequests) {
    const json login = Post("LoginWithCustomID",
                            {{"CreateAccount", true},
                             {"CustomId", "sdk-player"},
                             {"CustomTags", json::object()},
                             {"EncryptedRequest", nullptr},
                             {"InfoRequestParameters", nullptr},
                             {"PlayerSecret", nullptr},
                             {"TitleId", kTitle}},
                            "");
    ASSERT_EQ(login.value("code", 0), 200) << login.dump();
    const std::string ticket = login["data"]["SessionTicket"];

    // Names the mode, unlike StartRound in the base fixture, which sends an empty parameter. Both
    // must be accepted.
    const json started = Execute("StartRankedRound", {{"Mode", "endless"}}, ticket);
    ASSERT_FALSE(started.contains("Error")) << started.dump();
    const json round = started["FunctionResult"];
    ASSERT_TRUE(round["Token"].is_string());
    // The JSON parser stores a whole number without a minus sign as unsigned, so this rules out
    // negative seeds, fractions and strings.
    ASSERT_TRUE(round["Seed"].is_number_unsigned());

    const PlayedRound played = Play(round["Seed"], Taps(0.7, 400));
    const std::string record = AsPlayedByHand(played.record);
    PlayTime(record);
    // Claims the score that the game itself printed, which the re-play has to reach as well.
    const json submitted =
        Execute("SubmitRankedRound", {{"Token", round["Token"]}, {"Record", record}, {"Score", played.summary["score"]}},
                ticket);
    EXPECT_EQ(submitted["FunctionResult"]["Status"], "ranked") << submitted.dump();
    EXPECT_EQ(submitted["FunctionResult"]["Score"], played.summary["score"]);

    // A function the title does not have: the error the SDK reads from the result, not a failure.
    const json missing = Execute("NoSuchFunction", nullptr, ticket);
    // Execute has already checked that the envelope's code is 200, so the failure shows up only in
    // this Error object, and there is no FunctionResult next to it.
    EXPECT_EQ(missing["Error"]["Error"], "CloudScriptNotFound");
    EXPECT_FALSE(missing.contains("FunctionResult"));
}

}  // namespace
}  // namespace nuxa::server::testing
