// The game from launch, headless, the way a player meets it: consent, loading, the menu, and
// from there the rounds and the mission map; a second run of the same data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/GameManager.h"
#include "game/core/MetaData.h"
#include "game/storage/ScurityCore.h"

namespace nuxa {
namespace {

namespace fs = std::filesystem;

class Launch : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = test::FreshFolder("nuxa-launch-test");
        script = dataDir / "input.txt";
    }
    void TearDown() override { fs::remove_all(dataDir); }

    // Runs the game from launch on an input script (a file of tests/apps/scripts, or the given
    // lines) and returns the summary line, or a null json.
    nlohmann::json Run(const std::string& scriptPath, const std::string& arguments) {
        const test::ProgramRun run =
            test::RunNuxaStar(dataDir, "--headless --summary --input '" + scriptPath + "' " + arguments);
        exitCode = run.exitCode;
        return test::SummaryOf(run.output);
    }
    nlohmann::json RunLines(const std::string& lines, const std::string& arguments) {
        FILE* file = fopen(script.c_str(), "w");
        fputs(lines.c_str(), file);
        fclose(file);
        return Run(script.string(), arguments);
    }
    static std::string Script(const std::string& name) { return test::Script(name); }
    // What the first-play tutorial leaves on the device when the player finishes it.
    void FinishFirstPlayTutorial() {
        PlayerPrefs::Open(dataDir);
        GameManager::Scurity.Writing(MetaData::ConstVariable::FilesSetting::FirstRun, "1");
        GameManager::Scurity.Writing(MetaData::ConstVariable::FilesSetting::OnDoneTutorial, "1");
        PlayerPrefs::Close();
    }
    std::string Stored(const char* key) {
        PlayerPrefs::Open(dataDir);
        const std::string value = GameManager::Scurity.Reading(key);
        PlayerPrefs::Close();
        return value;
    }

    fs::path dataDir;
    fs::path script;
    int exitCode = -1;
};

TEST_F(Launch, FirstRunOfANewAccountJumpsIntoTheFirstLevel) {
    const auto summary = RunLines("1 click PrivacyBtn\n", "--seconds 8");
    ASSERT_TRUE(summary.is_object());
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(summary["scene"], "InGame");
    EXPECT_EQ(summary["mode"], "mission");
    EXPECT_EQ(summary["level"], "Planet_1_Level_1");
    EXPECT_TRUE(summary["errors"].empty()) << summary["errors"];
}

// The guided first mission, played with the gestures its hints show, under either control.
TEST_F(Launch, ANewPlayerChoosesAControlAndFinishesTheGuidedFirstMission) {
    for (const char* control : {"slide", "touch"}) {
        SCOPED_TRACE(control);
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        const auto summary = Run(Script(std::string("first-run-") + control + ".txt"), "--seconds 45");
        ASSERT_TRUE(summary.is_object());
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(summary["scene"], "InGame");
        EXPECT_EQ(summary["level"], "Planet_1_Level_1");
        EXPECT_EQ(summary["result"], "win") << "the guided mission did not reach its finish";
        EXPECT_TRUE(summary["errors"].empty()) << summary["errors"];
        EXPECT_EQ(Stored(MetaData::ConstVariable::FilesSetting::FirstRun), "1");
        EXPECT_EQ(Stored(MetaData::ConstVariable::FilesSetting::Control),
                  std::string(control) == "slide" ? "1" : "0");

        std::vector<std::string> events;
        std::ifstream in(dataDir / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line)["name"]);
        // The choice first and the finish line last; the new account's gestures in between.
        std::vector<std::string> outline;
        for (const std::string& name : events)
            if (name == "SelectedControl" || name == "FinishTutorial" || name == "Level")
                outline.push_back(name);
        EXPECT_EQ(outline, (std::vector<std::string>{"SelectedControl", "FinishTutorial", "Level"}));
        EXPECT_NE(std::find(events.begin(), events.end(), "Control"), events.end());
    }
}

TEST_F(Launch, PlaysEndlessAndAMissionFromTheMenuAndKeepsItAll) {
    ASSERT_TRUE(RunLines("1 click PrivacyBtn\n", "--seconds 6").is_object());
    FinishFirstPlayTutorial();

    auto summary = Run(Script("launch-endless-mission-map.txt"), "--autoplay --seconds 59");
    ASSERT_TRUE(summary.is_object());
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(summary["scene"], "Main");
    EXPECT_EQ(summary["level"], "Planet_1_Level_2") << "the next level was not started";
    EXPECT_EQ(summary["result"], "running") << "the next level was left from its pause screen";
    EXPECT_TRUE(summary["errors"].empty()) << summary["errors"];
    const std::string name = Stored(MetaData::ConstVariable::PlayFabPlayer::PlayerName);
    EXPECT_EQ(name.rfind("Guest_", 0), 0u) << name;

    // A second run of the same folder: no consent, the same name and progress, and the
    // settings; the quit dialog ends it with the summary line.
    summary = RunLines(
        "3 click ExploreButton\n4 click Planet_1\n5 back\n6 back\n7 back\n8 click MessageBox/ButtonOk\n",
        "--seconds 30");
    ASSERT_TRUE(summary.is_object());
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(summary["scene"], "Main");
    EXPECT_LT(summary["seconds"].get<double>(), 10) << "Ok on the quit dialog did not end the run";
    EXPECT_EQ(Stored(MetaData::ConstVariable::PlayFabPlayer::PlayerName), name);
    EXPECT_EQ(Stored("Planet_1_Level_1"), "3") << "the won level's stars were lost";
    PlayerPrefs::Open(dataDir);
    EXPECT_EQ(PlayerPrefs::GetFloat(MetaData::ConstVariable::FilesSetting::VolumeSound), -24) << "the volume";
    PlayerPrefs::Close();
}

}  // namespace
}  // namespace nuxa
