// The world file we ship: it must pass every check, and its difficulty must climb.
#include <gtest/gtest.h>

#include "game/storage/StoredNumber.h"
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
    const ZelmoraCore::Level* before = nullptr;
    for (const auto& w : world.SolarSystem.Planets) {
        for (const auto& level : w.ChiledLevel) {
            SCOPED_TRACE(level.LevelId);
            // Level 1 of a world is not compared with the last level of the world before, so a new
            // world may start easier than the old one ended.
            if (before && level.Id > 1) {
                EXPECT_GE(level.PlayDistance(), before->PlayDistance());
                EXPECT_GE(level.MaximumVelocity, before->MaximumVelocity);
                EXPECT_LE(level.SpeedDrop, before->SpeedDrop);
                EXPECT_GE(level.Planets.size(), before->Planets.size());
            }
            before = &level;
        }
    }
    const auto rows = WorldStats::Rows(world);
    for (size_t i = 1; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].world);
        EXPECT_GT(rows[i].length.min, rows[i - 1].length.min);
        EXPECT_GT(rows[i].length.max, rows[i - 1].length.max);
        EXPECT_GT(rows[i].speed.min, rows[i - 1].speed.min);
        EXPECT_GT(rows[i].speed.max, rows[i - 1].speed.max);
        EXPECT_LE(rows[i].spawn.max, rows[i - 1].spawn.max);
        // The longest spawn interval may stay the same from one world to the next, but then the
        // shortest must fall, because the sum has to drop.
        EXPECT_LT(rows[i].spawn.min + rows[i].spawn.max, rows[i - 1].spawn.min + rows[i - 1].spawn.max);
    }
    // The first-play level stays the gentlest of all.
    const auto& first = world.SolarSystem.Planets[0].ChiledLevel[0];
    EXPECT_EQ(first.LevelId, "Planet_1_Level_1");
    // The row's minimum includes this level, so the check holds only when no other level of world
    // 1 is shorter.
    EXPECT_LE(first.PlayDistance(), rows[0].length.min);
    EXPECT_LE(first.MaximumVelocity, rows[0].speed.min);
}

}  // namespace
}  // namespace nuxa
