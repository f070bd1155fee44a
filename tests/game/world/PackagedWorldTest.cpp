// The world file we ship: it must pass every check, and its difficulty must climb.
#include <gtest/gtest.h>

#include "game/core/StoredNumber.h"
#include "game/world/WorldStats.h"
#include "game/world/WorldValidator.h"
#include "game/world/ZelmoraCore.h"

namespace nuxa {
namespace {

// A mismatch in the number of worlds ends the test at the ASSERT, while the per-level checks are
// EXPECTs and go on, each tagged with the LevelId it concerns.
TEST(PackagedWorld, PassesValidation) {
    const ZelmoraCore::World world = ZelmoraCore().ReadSolarSystem();
    // ADD_FAILURE does not stop the test, so one run prints every problem the validator returns,
    // not just the first.
    for (const auto& v : WorldValidator::Validate(world)) ADD_FAILURE() << v.ToString();
    ASSERT_EQ(world.SolarSystem.Planets.size(), 10u);
    for (const auto& w : world.SolarSystem.Planets) {
        EXPECT_EQ(w.ChiledLevel.size(), 15u) << w.LevelId;
        EXPECT_FALSE(w.DisplayName.empty()) << w.LevelId;
        // Three stars can be earned on every level.
        for (const auto& level : w.ChiledLevel) EXPECT_GE(level.FriendlyPlanets.size(), 3u) << level.LevelId;
    }
}

TEST(PackagedWorld, WorldsOpenByRisingReachableThresholds) {
    const ZelmoraCore::World world = ZelmoraCore().ReadSolarSystem();
    const auto& worlds = world.SolarSystem.Planets;
    ASSERT_EQ(worlds.size(), 10u);
    EXPECT_TRUE(worlds[0].gate.empty());
    int previous = 0;
    int reachable = 0;  // the most points the worlds before this one give
    for (size_t i = 0; i < worlds.size(); ++i) {
        SCOPED_TRACE(worlds[i].LevelId);
        const int threshold = ParseWholeNumber(worlds[i].Associated);
        if (i > 0) {
            EXPECT_FALSE(worlds[i].gate.empty());
            EXPECT_FALSE(worlds[i].isOpened());
            EXPECT_GT(threshold, previous);
            // A good player, not only a perfect one, gets there.
            EXPECT_LE(threshold, reachable * 85 / 100);
        }
        previous = threshold;
        // Added after the checks, so a world's own levels never count towards opening it. With 15
        // levels, world 1 gives 3 * 15 = 45 points, and world 2 may ask for at most 45 * 85 / 100
        // = 38 in whole-number division.
        reachable += 3 * static_cast<int>(worlds[i].ChiledLevel.size());
    }
}

TEST(PackagedWorld, DifficultyRisesWithinAndAcrossWorlds) {
    const ZelmoraCore::World world = ZelmoraCore().ReadSolarSystem();
    // Level by level the spawn interval is set from what the level audit measures (a level's trap
    // kinds weigh as much as its numbers), so only the ends of a world are held here: its last
    // level is longer, faster, denser and has more trap kinds than its first.
    for (const auto& w : world.SolarSystem.Planets) {
        SCOPED_TRACE(w.LevelId);
        ASSERT_FALSE(w.ChiledLevel.empty());
        const auto& first = w.ChiledLevel.front();
        const auto& last = w.ChiledLevel.back();
        EXPECT_GT(last.PlayDistance(), first.PlayDistance());
        EXPECT_GT(last.MaximumVelocity, first.MaximumVelocity);
        EXPECT_LT(last.SpeedDrop, first.SpeedDrop);
        EXPECT_GT(last.Planets.size(), first.Planets.size());
        for (const auto& level : w.ChiledLevel)
            EXPECT_GE(level.Planets.size(), first.Planets.size()) << level.LevelId;
    }
    const auto rows = WorldStats::Rows(world);
    for (size_t i = 1; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].world);
        EXPECT_GT(rows[i].length.min, rows[i - 1].length.min);
        EXPECT_GT(rows[i].length.max, rows[i - 1].length.max);
        EXPECT_GT(rows[i].speed.min, rows[i - 1].speed.min);
        EXPECT_GT(rows[i].speed.max, rows[i - 1].speed.max);
        // A world's densest level is as dense as the one before's or denser; the gentler ends of the
        // spawn intervals follow the measured difficulty instead.
        EXPECT_LE(rows[i].spawn.min, rows[i - 1].spawn.min);
    }
    // The first-play level stays the gentlest of all.
    const auto& first = world.SolarSystem.Planets[0].ChiledLevel[0];
    EXPECT_EQ(first.LevelId, "Planet_1_Level_1");
    EXPECT_LE(first.PlayDistance(), rows[0].length.min);
    EXPECT_LE(first.MaximumVelocity, rows[0].speed.min);
}

}  // namespace
}  // namespace nuxa
