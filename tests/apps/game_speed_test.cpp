// The game speed of the comfort options as the program runs it: a slowed round is the same
// round over more displayed frames, its record keeps the speed, and its replay plays it again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ProgramRun.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Plays one seed at full and at half speed, compares the two summaries, then replays the slowed
// record and compares again.
TEST(GameSpeed, ASlowedRoundIsTheSameRoundOverMoreFramesAndReplaysSo) {
    const fs::path root = nuxa::test::FreshFolder("game-speed-test");
    // Ends inside an open quote: each run appends its own record path and the closing quote.
    const std::string round =
        "--headless --summary --scene InGame --mode endless --autoplay --bot human --seed 4 "
        "--seconds 40 --record '";
    const auto full = nuxa::test::RunNuxaStar(root / "full", round + (root / "full.txt").string() + "'");
    const auto half =
        nuxa::test::RunNuxaStar(root / "half", round + (root / "half.txt").string() + "' --game-speed 0.5");
    ASSERT_EQ(full.exitCode, 0) << full.output;
    ASSERT_EQ(half.exitCode, 0) << half.output;
    nlohmann::json a = nuxa::test::SummaryOf(full.output), b = nuxa::test::SummaryOf(half.output);
    ASSERT_TRUE(a.is_object() && b.is_object());
    EXPECT_FALSE(a.contains("game_speed")) << "a full-speed round is not an assisted one";
    EXPECT_EQ(b["game_speed"], 0.5);
    // At speed 0.5 a frame advances the round half as far, so 100 frames at full speed become 200.
    EXPECT_EQ(b["frames"].get<int>(), 2 * a["frames"].get<int>()) << "half the tick time each frame";
    // Equal seconds show that the summary counts the round's time, not the longer time on display.
    for (const char* key : {"score", "crashes", "seconds", "first_crash", "result"})
        EXPECT_EQ(a[key], b[key]) << key;

    const std::string record = ReadText(root / "half.txt");
    // The newlines on both sides make this match a whole line of the record.
    EXPECT_NE(record.find("\noption game-speed 0.5\n"), std::string::npos);
    EXPECT_EQ(ReadText(root / "full.txt").find("game-speed"), std::string::npos)
        << "a record without the option plays at the game's own speed";
    // No --game-speed is given here, so the speed in the replay's summary has to come from the
    // record.
    const auto replayed = nuxa::test::RunNuxaStar(
        root / "replay", "--headless --summary --replay '" + (root / "half.txt").string() + "'");
    nlohmann::json r = nuxa::test::SummaryOf(replayed.output);
    ASSERT_TRUE(r.is_object()) << replayed.output;
    for (const char* key : {"score", "crashes", "frames", "game_speed", "result"})
        EXPECT_EQ(r[key], b[key]) << key;
    // A failed ASSERT returns before this, leaving the records and logs in place.
    fs::remove_all(root);
}

}  // namespace
