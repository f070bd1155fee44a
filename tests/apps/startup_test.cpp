// The whole start-up of a plain nuxa-star run, headless: consent, sign-in, "Main".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "ProgramRun.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own fresh data folder, removed afterwards. Runs inside one test share that
// folder, so a later run finds what an earlier one stored.
class StartupRun : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = nuxa::test::FreshFolder("nuxa-startup-test");
        std::ofstream(dataDir / "accept.txt") << "1 click PrivacyBtn\n";
        std::ofstream(dataDir / "reconnect.txt") << "1 click PrivacyBtn\n6 click ButtonOk\n";
    }
    void TearDown() override { fs::remove_all(dataDir); }

    // The summary line of a headless run with these arguments (fixed texts of these tests).
    nlohmann::json Run(const std::string& arguments, int& exitCode) const {
        const nuxa::test::ProgramRun run =
            nuxa::test::RunNuxaStar(dataDir, "--headless --summary " + arguments);
        exitCode = run.exitCode;
        return nuxa::test::SummaryOf(run.output);
    }
    // Reads the whole log at once. If the file cannot be opened the result is an empty string, so
    // a count of 0 does not prove that a log was written.
    std::string Log() const {
        std::ifstream file(dataDir / "nuxa-star.log");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    static size_t Count(const std::string& text, const std::string& fragment) {
        size_t count = 0;
        // The search resumes one character after each hit, so overlapping matches count too: "aa"
        // occurs twice in "aaa".
        for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
            ++count;
        return count;
    }

    fs::path dataDir;
};

// On "Main", or past it: the menu sends a new account's first run straight into the first level.
bool ReachedTheMenu(const nlohmann::json& summary) {
    return summary["scene"] == "Main" ||
           (summary["scene"] == "InGame" && summary["level"] == "Planet_1_Level_1");
}

TEST_F(StartupRun, AFreshStartWaitsForConsentThenSignsInAndTheNextStartSkipsIt) {
    int exitCode = -1;
    auto summary = Run("--seconds 10", exitCode);
    ASSERT_TRUE(summary.is_object());
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(summary["scene"], "Entry");
    // Without input nobody accepts the consent, so the run must end on "Entry" without a sign-in
    // attempt.
    EXPECT_EQ(Count(Log(), "ONLINE: signing in"), 0u);

    summary = Run("--seconds 10 --input '" + (dataDir / "accept.txt").string() + "'", exitCode);
    ASSERT_TRUE(summary.is_object());
    EXPECT_TRUE(ReachedTheMenu(summary)) << summary;
    EXPECT_TRUE(summary["errors"].empty()) << summary["errors"];
    EXPECT_EQ(Count(Log(), "loading Main"), 1u);
    EXPECT_TRUE(fs::exists(dataDir / "backend.sqlite"));

    summary = Run("--seconds 10", exitCode);
    EXPECT_TRUE(ReachedTheMenu(summary)) << summary;
    // This expects the line written by the previous run to be still in the log: one new account
    // over all the starts so far, not one per start.
    EXPECT_EQ(Count(Log(), "signed in (new account)"), 1u) << "the second start made another account";
}

TEST_F(StartupRun, AnUnreachableBackendShowsTheDialogAndReconnectTriesAgain) {
    int exitCode = -1;
    const auto summary = Run(
        "--seconds 12 --backend http://127.0.0.1:1 --input '" + (dataDir / "reconnect.txt").string() + "'",
        exitCode);
    ASSERT_TRUE(summary.is_object());
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(summary["scene"], "Entry");
    // 12 seconds at 60 frames a second make 720 frames, so a wait that blocked the loop would show
    // here.
    EXPECT_EQ(summary["frames"], 720) << "frames stopped while waiting for the backend";
    const std::string log = Log();
    // The first attempt follows the consent click, the second the click on ButtonOk. Both fail,
    // and each failure has to offer the dialog again.
    EXPECT_EQ(Count(log, "ONLINE: signing in"), 2u) << log;
    EXPECT_EQ(Count(log, "offering to reconnect"), 2u) << log;
}

TEST_F(StartupRun, AMalformedBackendAddressIsABadArgument) {
    // In turn: no host, a port that is not a number, and a space inside the host. The single
    // quotes below keep the last one a single argument.
    for (const char* address : {"http://", "http://host:port", "https://a b"}) {
        SCOPED_TRACE(address);
        int exitCode = -1;
        Run(std::string("--frames 1 --backend '") + address + "'", exitCode);
        EXPECT_EQ(exitCode, 2);
    }
}

}  // namespace
