// Runs the built nuxa-star program the way scripts and tools do.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "ProgramRun.h"

namespace {

namespace fs = std::filesystem;

// stdout and stderr together
using Result = nuxa::test::ProgramRun;

// Runs the built program as a child process on a data folder made fresh for the test, and judges
// it from outside by its exit code, its output and the files it leaves. Run passes the option text
// through the shell and returns the code and output; SummaryOf then picks the summary json out of
// that output. The later tests build on this: RoundOf makes summaries comparable across display
// rates, and Resealed forges records whose checksum still holds. Exit code 2 stands for refused
// arguments or records, 1 for a screenshot that could not be written, 0 for a completed run.
class NuxaStar : public ::testing::Test {
protected:
    void SetUp() override { dataDir = nuxa::test::FreshFolder("nuxa-star-test"); }
    void TearDown() override { fs::remove_all(dataDir); }

    // The arguments are fixed texts of these tests, quoted for the shell.
    Result Run(const std::string& arguments) const {
        return nuxa::test::RunNuxaStar(dataDir, arguments, true);
    }

    fs::path dataDir;
};

TEST_F(NuxaStar, BadArgumentsExitWithTwoAndSayWhatIsWrong) {
    // The message is only a fragment to look for in the output, so the wording around it can
    // change freely.
    struct Case {
        const char* arguments;
        const char* message;
    };
    // NaN has cases of its own because every ordered comparison with it is false, so a range check
    // such as "not above zero" lets it through. The game speed 0.55 is refused although it lies
    // between 0.5, which the ranked tests play at, and 0.9: being in range is not enough.
    const Case cases[] = {
        {"--headless --no-such-option", "no-such-option"},
        {"--headless --frames -1", "--frames"},
        {"--headless --frames 10 --seconds 1", "excludes"},
        {"--headless --dt 0", "--dt"},
        {"--headless --mode arcade", "--mode"},
        {"--headless --window 540", "--window takes WIDTHxHEIGHT"},
        {"--headless --window 20x30", "--window takes WIDTHxHEIGHT"},
        {"--headless --screenshot-at 1", "each --screenshot-at needs its own --screenshot"},
        {"--headless --screenshot a.png --screenshot-at 1 --screenshot-at 2", "2 times for 1 files"},
        {"--headless --backend ftp://example.org", "--backend takes"},
        {"--headless --input /no/such/script.txt", "--input"},
        {"--headless --frames 1 --scene Nowhere", "unknown scene \"Nowhere\"; the scenes are:"},
        {"--headless --dt nan", "--dt takes a number"},
        {"--headless --seconds nan", "--seconds takes a number"},
        {"--headless --seconds -nan", "--seconds takes a number"},
        {"--headless --seconds inf", "--seconds"},
        {"--headless --seconds 1 --screenshot a.png --screenshot-at nan", "--screenshot-at takes a number"},
        {"--headless --game-speed 0.55", "--game-speed takes 1, 0.9"},
        {"--headless --game-speed 0.4", "--game-speed takes 1, 0.9"},
        {"--headless --game-speed nan", "--game-speed takes 1, 0.9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Result result = Run(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
}

TEST_F(NuxaStar, HelpExitsWithZero) {
    const Result result = Run("--help");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.output.find("--screenshot-at"), std::string::npos) << result.output;
}

TEST_F(NuxaStar, HeadlessRunPrintsOneSummaryLineAndSavesTheScreenshots) {
    const fs::path half = dataDir / "half.png", end = dataDir / "end.png";
    // Two files with one time are accepted, while the cases above refuse two times for one file:
    // times may be fewer than files, not more.
    const Result result = Run("--headless --seconds 1 --screenshot '" + half.string() +
                              "' --screenshot-at 0.5 --screenshot '" + end.string() + "' --summary");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(fs::exists(half));
    EXPECT_TRUE(fs::exists(end));
    const auto summary = nuxa::test::SummaryOf(result.output);
    // The lookups below need an object, so a missing summary line stops the test here and shows
    // the output.
    ASSERT_TRUE(summary.is_object()) << result.output;
    for (const char* key : {"scene", "frames", "seconds", "mode", "level", "score", "best_score", "stars",
                            "crashes", "continues", "result", "errors"}) {
        EXPECT_TRUE(summary.contains(key)) << key;
    }
    // No --dt is given, so 60 frames in 1 second pins the default step at 1/60 s.
    EXPECT_EQ(summary["frames"], 60);
    EXPECT_DOUBLE_EQ(summary["seconds"].get<double>(), 1.0);
    EXPECT_TRUE(summary["errors"].is_array());
    EXPECT_TRUE(fs::exists(dataDir / "nuxa-star.log"));
}

// A second game on the same data folder would overwrite the first one's progress.
TEST_F(NuxaStar, SecondInstanceOnTheSameDataFolderIsRefused) {
    const std::string program = (fs::path(NUXA_BINARY_DIR) / "nuxa-star").string();
    const std::string folder = dataDir.string();
    // Forked by hand instead of through Run, which returns only when the program has ended; here
    // the first game must stay alive while the second one tries the folder, and its pid is needed
    // to kill it.
    pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        // The run length of 1e6 seconds keeps the first game going for the whole test. The
        // argument list is variadic, so its end must be a null of pointer type, hence the cast.
        execl(program.c_str(), program.c_str(), "--data-dir", folder.c_str(), "--headless", "--scene",
              "Gallery", "--seconds", "1e6", static_cast<char*>(nullptr));
        // Reached only if execl failed. _exit skips the exit handlers and stdio buffers copied
        // from the test process, which would otherwise run or be written twice.
        _exit(127);
    }
    // The log file is opened only once the first run holds the folder.
    for (int i = 0; i < 500 && !fs::exists(dataDir / "nuxa-star.log"); ++i) usleep(10000);
    // The wait above gives up after 500 sleeps of 10 ms, about 5 s, and the test goes on either
    // way.
    const Result second = Run("--headless --frames 1 --scene Gallery");
    kill(first, SIGKILL);
    // Reaping the child makes sure it is really gone before the folder is tried again below, and
    // leaves no zombie.
    waitpid(first, nullptr, 0);
    EXPECT_EQ(second.exitCode, 2) << second.output;
    EXPECT_NE(second.output.find("is in use by another nuxa-star"), std::string::npos) << second.output;

    // Killed, the first holds nothing any more.
    EXPECT_EQ(Run("--headless --frames 1 --scene Gallery").exitCode, 0);
}

TEST_F(NuxaStar, PreferenceFileThatCannotBeReadMakesTheRunReadOnly) {
    // A FIFO stands in the place of the file: opening one for reading normally blocks until a
    // writer comes, so a game that opened it without looking at its type would hang here.
    ASSERT_EQ(mkfifo((dataDir / "prefs.json").c_str(), 0600), 0);
    const Result result = Run("--headless --frames 1 --scene Gallery --summary");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const auto summary = nuxa::test::SummaryOf(result.output);
    ASSERT_TRUE(summary.is_object()) << result.output;
    // The default makes an absent key fail the comparison; operator[] on a const json must not be
    // used with a key that may be absent.
    EXPECT_EQ(summary.value("prefs_read_only", false), true) << result.output;
    EXPECT_NE(summary["errors"].dump().find("prefs.json is not a regular file"), std::string::npos)
        << result.output;
    // Still a FIFO after the run, so the game did not replace it with a file of its own when it
    // ended.
    EXPECT_TRUE(fs::is_fifo(dataDir / "prefs.json"));
}

TEST_F(NuxaStar, ADamagedSettingsFileIsNamedInTheLogAndTheGameStartsOnDefaults) {
    const fs::path settings = dataDir / "deploy.json";
    // The first text breaks off inside an object and is not valid JSON; the second parses, but
    // holds a number for testerWord. Both must be named in the log without stopping the game.
    for (const char* text : {"{\"online\": {\"titleId\": ", "{\"menus\": {\"testerWord\": 3}}"}) {
        SCOPED_TRACE(text);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the game starts; opening it again in the second pass truncates the first text.
        std::ofstream(settings) << text;
        const Result result =
            Run("--headless --frames 3 --scene Main --summary --settings '" + settings.string() + "'");
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_TRUE(nuxa::test::SummaryOf(result.output).is_object()) << result.output;
        std::ifstream logFile(dataDir / "nuxa-star.log");
        const std::string log(std::istreambuf_iterator<char>(logFile), {});
        EXPECT_NE(log.find("SETTINGS: " + settings.string()), std::string::npos) << log;
    }
}

TEST_F(NuxaStar, UnwritableScreenshotIsAFailureNotASuccess) {
    // The folders "no" and "such" do not exist, so the arguments are valid and the failure comes
    // only when the picture is written.
    const Result result =
        Run("--headless --frames 2 --screenshot '" + (dataDir / "no" / "such" / "x.png").string() + "'");
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("cannot write"), std::string::npos) << result.output;
}

// The summary line of a run, without "frames" (displayed frames differ by rate; ticks do not).
nlohmann::json RoundOf(const Result& result) {
    auto summary = nuxa::test::SummaryOf(result.output);
    // Erasing a key from a json that is not an object can throw, so a missing summary is handed on
    // as it is for the caller's is_object check to report.
    if (summary.is_object()) summary.erase("frames");
    return summary;
}

// The quotes are for the shell, since the result is pasted into an option text.
std::string Script(const char* name) {
    return "'" + nuxa::test::Script(name) + "'";
}

// Frame times in seconds for 30, 60, 90, 120 and 144 frames per second, for example 1 /
// 0.0069444444 = 144.
const char* const kRates[] = {"0.0333333333", "0.0166666667", "0.0111111111", "0.0083333333", "0.0069444444"};

TEST_F(NuxaStar, OneSeedAndScriptPlayTheSameRoundAtEveryDisplayRate) {
    // The two flags say whether the summary's crash and star counts must be above zero or exactly
    // not so.
    struct Case {
        const char* name;
        std::string round;
        const char* result;
        bool crashes, stars;
    };
    const Case cases[] = {
        {"endless crash", "--mode endless --seed 5 --seconds 12 --input " + Script("endless-taps-crash.txt"),
         "crashed", true, false},
        {"mission win with stars",
         "--mode mission --level Planet_2_Level_1 --seed 2 --seconds 40 --input " +
             Script("mission-taps-win.txt"),
         "win", false, true},
        {"tap at time zero",
         "--mode endless --seed 3 --seconds 4 --input " + Script("endless-tap-at-zero.txt"), "running", false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json first;
        for (const char* dt : kRates) {
            SCOPED_TRACE(dt);
            fs::remove_all(dataDir);  // each rate from the same saved state
            const Result result =
                Run("--headless --scene InGame --summary --dt " + std::string(dt) + " " + c.round);
            ASSERT_EQ(result.exitCode, 0) << result.output;
            const nlohmann::json round = RoundOf(result);
            ASSERT_TRUE(round.is_object()) << result.output;
            // The first rate, 30 per second, becomes the reference. The expected outcome is
            // checked only on it, since the other rates must equal it in every field but "frames".
            if (first.is_null()) {
                first = round;
                EXPECT_EQ(round["result"], c.result) << round.dump();
                EXPECT_EQ(round["crashes"].get<int>() > 0, c.crashes) << round.dump();
                EXPECT_EQ(round["first_crash"].is_number(), c.crashes) << round.dump();
                EXPECT_EQ(round["stars"].get<int>() > 0, c.stars) << round.dump();
                EXPECT_GT(round["score"].get<int>(), 0) << round.dump();  // the round started
            }
            EXPECT_EQ(round, first);
        }
    }
}

// 64-bit FNV-1a; records of round 1 were signed with an offset basis that lacks a digit.
uint64_t Fnv1a(const std::string& text, uint64_t basis = 14695981039346656037ull) {
    uint64_t h = basis;
    // The unsigned char keeps bytes above 127 from being sign-extended into the upper bits, and
    // the product wraps modulo 2^64 as the hash requires.
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}
// The default basis above without its final 7.
constexpr uint64_t kRound1Basis = 1469598103934665603ull;

// Read as binary so that the bytes stay exactly those the checksum covers. A file that cannot be
// opened gives an empty string.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A record with one line changed and the checksum made good again.
std::string Resealed(std::string text, const std::string& from, const std::string& to,
                     uint64_t basis = 14695981039346656037ull) {
    // The sum covers everything before the last "end ", so the old trailer is cut off before the
    // text is changed and hashed. If `from` does not occur, the text is sealed again unchanged.
    text = text.substr(0, text.rfind("end "));
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    char end[32];
    // The trailer takes 4 + 16 + 1 = 21 characters and a terminator, which fits the 32 bytes.
    std::snprintf(end, sizeof end, "end %016llx\n", static_cast<unsigned long long>(Fnv1a(text, basis)));
    return text + end;
}

TEST_F(NuxaStar, ARecordedRoundReplaysToTheSameSummaryAndOtherFilesAreRefused) {
    const fs::path record = dataDir / "round.txt";
    const Result played =
        Run("--headless --scene InGame --mode endless --seed 5 --seconds 12 --summary --input " +
            Script("endless-taps-crash.txt") + " --record '" + record.string() + "'");
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const nlohmann::json round = RoundOf(played);
    ASSERT_EQ(round["result"], "crashed") << played.output;
    // The game keeps it as the last Endless round too.
    const fs::path kept = dataDir / "rounds" / "last-endless.txt";
    ASSERT_TRUE(fs::exists(kept));
    EXPECT_EQ(ReadText(kept), ReadText(record));

    for (const char* dt : {"0.0166666667", "0.0069444444"}) {
        SCOPED_TRACE(dt);
        // Scene, mode, seed and input script are not given again: the replay has to take them from
        // the record.
        const Result replayed =
            Run("--headless --summary --dt " + std::string(dt) + " --replay '" + record.string() + "'");
        ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
        EXPECT_EQ(RoundOf(replayed), round);
    }
    // The replay played in a folder of its own: the player's record is untouched.
    EXPECT_EQ(ReadText(kept), ReadText(record));

    // A record written before the checksum was mended (round 1, the old sum) still replays.
    const fs::path old = dataDir / "round-1.txt";
    WriteText(old, Resealed(ReadText(record), "nuxa-star round 2\n", "nuxa-star round 1\n", kRound1Basis));
    const Result replayedOld = Run("--headless --summary --replay '" + old.string() + "'");
    ASSERT_EQ(replayedOld.exitCode, 0) << replayedOld.output;
    EXPECT_EQ(RoundOf(replayedOld), round);

    const std::string text = ReadText(record);
    const size_t buildAt = text.find("build ") + 6;
    // Takes the rest of the line after "build ", so the case below can swap this exact value for
    // another.
    const std::string build = text.substr(buildAt, text.find('\n', buildAt) - buildAt);
    struct Bad {
        const char* name;
        std::string text;
        const char* message;
    };
    // Each text is meant to fail at a different check. The moved tap keeps its old checksum, so
    // the sum gives it away; the foreign build is sealed again, so the sum holds and only the
    // build can be the reason for refusal.
    const Bad bad[] = {
        {"cut short", text.substr(0, text.size() / 2), "damaged"},
        {"a tap moved",
         [&] {
             std::string t = text;
             // Flipping the lowest bit turns '4' into '5' and '5' into '4', so a digit here stays
             // a digit and the line keeps its shape.
             t[t.find(" down ") - 3] ^= 1;
             return t;
         }(),
         "checksum"},
        {"another build", Resealed(text, "build " + build, "build 0123456789abcdef"), "another build"},
        {"not a record", "1.5 tap\n", "not a recorded round"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        const fs::path file = dataDir / "bad.txt";
        WriteText(file, b.text);
        const Result result = Run("--headless --summary --replay '" + file.string() + "'");
        EXPECT_EQ(result.exitCode, 2) << result.output;
        EXPECT_NE(result.output.find(b.message), std::string::npos) << result.output;
        // The summary line opens with the "scene" key, so finding this text would mean the round
        // was played despite the refusal.
        EXPECT_EQ(result.output.find("{\"scene\""), std::string::npos) << "replayed anyway";
    }
}

}  // namespace
