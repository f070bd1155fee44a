// A ghost never changes the round: the same round played beside the ghost of an earlier best, or
// with none, ends in the same summary, and its record replays to that summary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ProgramRun.h"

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

}  // namespace
}  // namespace nuxa::test
