// Headless runs of nuxa-star driven by the input scripts in scripts/: the crash menu and a
// watched video in Endless, the result screen and the next level in Mission.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;

class ScreensRun : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = fs::temp_directory_path() / ("nuxa-screens-test-" + std::to_string(getpid()));
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }

    // Runs the game on a script of scripts/ and returns the summary line, or a null json.
    nlohmann::json Run(const std::string& script, const std::string& arguments, int& exitCode) const {
        const fs::path scriptPath = fs::path(NUXA_SOURCE_DIR) / "tests/apps/scripts" / script;
        const std::string command = "'" + (fs::path(NUXA_BINARY_DIR) / "nuxa-star").string() +
                                    "' --data-dir '" + dataDir.string() + "' --headless --summary --input '" +
                                    scriptPath.string() + "' " + arguments + " 2>/dev/null";
        std::string output;
        exitCode = -1;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return {};
        std::array<char, 4096> buffer;
        size_t n = 0;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
        const int status = pclose(pipe);
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        const size_t start = output.rfind("{\"scene\"");
        if (start == std::string::npos) return {};
        return nlohmann::json::parse(output.substr(start), nullptr, false);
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
    // Leaving lands on the menu, or ends the run in a build without one.
    EXPECT_TRUE(summary["scene"] == "Main" || summary["seconds"].get<double>() < 40)
        << "the menu button did not leave the round: " << summary;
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
    EXPECT_TRUE(summary["scene"] == "Main" || summary["seconds"].get<double>() < 50)
        << "the pause screen's home button did not leave the round: " << summary;
    EXPECT_TRUE(summary["errors"].empty()) << summary["errors"];
}

}  // namespace
