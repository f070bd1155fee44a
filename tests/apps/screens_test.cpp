// Headless runs of nuxa-star driven by the input scripts in scripts/: the crash menu and a
// watched video in Endless, the result screen and the next level in Mission.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "ProgramRun.h"

namespace {

namespace fs = std::filesystem;

class ScreensRun : public ::testing::Test {
protected:
    void SetUp() override { dataDir = nuxa::test::FreshFolder("nuxa-screens-test"); }
    void TearDown() override { fs::remove_all(dataDir); }

    // Runs the game on a script of scripts/ and returns the summary line, or a null json.
    nlohmann::json Run(const std::string& script, const std::string& arguments, int& exitCode) const {
        const nuxa::test::ProgramRun run = nuxa::test::RunNuxaStar(
            dataDir, "--headless --summary --input '" + nuxa::test::Script(script) + "' " + arguments);
        exitCode = run.exitCode;
        return nuxa::test::SummaryOf(run.output);
    }

    fs::path dataDir;
};

TEST_F(ScreensRun, EndlessCrashWatchContinueCrashAndLeave) {
    int exitCode = 0;
    const auto summary =
        Run("endless-crash-continue.txt", "--scene InGame --mode endless --seconds 60", exitCode);
    ASSERT_TRUE(summary.is_object());
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(summary["crashes"], 2);
    EXPECT_EQ(summary["continues"], 1);
    EXPECT_EQ(summary["result"], "crashed");
    EXPECT_EQ(summary["scene"], "Main") << "the menu button did not leave the round: " << summary;
    EXPECT_TRUE(summary["errors"].empty()) << summary["errors"];
}

TEST_F(ScreensRun, MissionResultScreenGoesOnToTheNextLevel) {
    int exitCode = 0;
    const auto summary =
        Run("mission-result-next.txt",
            "--scene InGame --mode mission --level Planet_1_Level_3 --autoplay --seconds 70", exitCode);
    ASSERT_TRUE(summary.is_object());
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(summary["level"], "Planet_1_Level_4");
    EXPECT_EQ(summary["result"], "running");
    EXPECT_EQ(summary["scene"], "Main") << "the pause screen's home button did not leave the round: "
                                        << summary;
    EXPECT_TRUE(summary["errors"].empty()) << summary["errors"];
}

}  // namespace
