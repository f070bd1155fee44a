/*
 * Breaks a valid map in one place at a time and compares the validator's messages word for word,
 * then checks the per-world figures of WorldStats on a map with known values. Both parts start
 * from SmallWorld, which has to be free of problems for the comparisons to mean anything. The
 * messages are read through Problems, so their number and order are checked along with their text.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/world/WorldFixture.h"
#include "game/world/WorldStats.h"
#include "game/world/WorldValidator.h"

namespace nuxa {
namespace {

using Level = ZelmoraCore::Level;

// Two worlds of three levels each, the second opening at 5 points. World 1 can give 3 * 3 = 9, so
// that threshold is within reach.
ZelmoraCore::World SmallWorld() {
    ZelmoraCore::World world;
    world.SolarSystem = test::MakeMap(3, {"", "5"});
    return world;
}

// Keeps the validator's own order, so an extra, missing or moved message makes a comparison fail.
std::vector<std::string> Problems(const ZelmoraCore::World& world) {
    std::vector<std::string> lines;
    for (const auto& v : WorldValidator::Validate(world)) lines.push_back(v.ToString());
    return lines;
}

TEST(WorldValidator, EachBrokenInvariantIsReportedWhereItIs) {
    struct Case {
        const char* name;
        std::function<void(ZelmoraCore::SolarSystem&)> breakIt;
        const char* expected;
    };
    // Each change must give exactly one message, which also limits how checks may affect each
    // other. Renaming world 2 to Planet_3 must not make its levels, still marked Planet_2,
    // complain as well. In the threshold case, 10 is just above the 9 points that world 1 can
    // give.
    const Case cases[] = {
        {"world id", [](auto& m) { m.Planets[1].Id = 5; }, "world 2 (Planet_2): Id is 5, must be 2"},
        {"world key", [](auto& m) { m.Planets[1].LevelId = "Planet_3"; },
         "world 2 (Planet_3): LevelId \"Planet_3\" must be \"Planet_2\""},
        {"world points", [](auto& m) { m.Planets[1].Associated = "12.5"; },
         "world 2 (Planet_2): Associated \"12.5\" is not a whole number"},
        {"level points", [](auto& m) { m.Planets[0].ChiledLevel[2].Associated = ""; },
         "world 1 level 3 (Planet_1_Level_3): Associated \"\" is not a whole number"},
        {"level order", [](auto& m) { m.Planets[0].ChiledLevel[1].Id = 3; },
         "world 1 level 2 (Planet_1_Level_2): Id is 3, must be 2"},
        {"level world", [](auto& m) { m.Planets[1].ChiledLevel[0].PlanetsId = "Planet_1"; },
         "world 2 level 1 (Planet_2_Level_1): PlanetsId \"Planet_1\" is not its world's LevelId "
         "\"Planet_2\""},
        {"duplicate key", [](auto& m) { m.Planets[1].ChiledLevel[2].LevelId = "Planet_2_Level_1"; },
         "world 2 level 3 (Planet_2_Level_1): LevelId \"Planet_2_Level_1\" is used by an earlier level"},
        {"no gate", [](auto& m) { m.Planets[0].ChiledLevel[1].gate.clear(); },
         "world 1 level 2 (Planet_1_Level_2): has no gate, so it would count as won from the start"},
        {"trap kind", [](auto& m) { m.Planets[0].ChiledLevel[1].Planets[0].ItemId = "Planet_1_8"; },
         "world 1 level 2 (Planet_1_Level_2): trap kind 1 \"Planet_1_8\" does not exist"},
        {"trap number",
         [](auto& m) { m.Planets[1].ChiledLevel[2].Planets[0].Planet = MetaData::Planets::Friendly; },
         "world 2 level 3 (Planet_2_Level_3): trap kind 1 \"Planet_2_1\" has Planet 80, its kind's number is "
         "17"},
        {"friendly star", [](auto& m) { m.Planets[0].ChiledLevel[2].FriendlyPlanets[1].ItemId = "GoldStar"; },
         "world 1 level 3 (Planet_1_Level_3): friendly star 2 \"GoldStar\" is not a friendly-star kind "
         "(FriendlyStar)"},
        {"level won in the file", [](auto& m) { m.Planets[1].ChiledLevel[1].gate[0].isVerified = true; },
         "world 2 level 2 (Planet_2_Level_2): gate 1 is already verified in the file, so the level counts "
         "as won from the start"},
        {"closed world without a gate", [](auto& m) { m.Planets[1].gate.clear(); },
         "world 2 (Planet_2): has no gate, so it is open from the start although it needs 5 points"},
        {"unreachable threshold", [](auto& m) { m.Planets[1].Associated = "10"; },
         "world 2 (Planet_2): Associated 10 can never be reached: the worlds before it give at most 9 "
         "points"},
        {"no traps", [](auto& m) { m.Planets[1].ChiledLevel[0].Planets.clear(); },
         "world 2 level 1 (Planet_2_Level_1): has no trap kinds"},
        {"no stars", [](auto& m) { m.Planets[1].ChiledLevel[0].FriendlyPlanets.clear(); },
         "world 2 level 1 (Planet_2_Level_1): has no friendly stars, so it can never be won"},
        {"spawn interval", [](auto& m) { m.Planets[0].ChiledLevel[0].SpeedDrop = 0; },
         "world 1 level 1 (Planet_1_Level_1): SpeedDrop (seconds between traps) must be above 0"},
        {"speed", [](auto& m) { m.Planets[0].ChiledLevel[2].MaximumVelocity = -1; },
         "world 1 level 3 (Planet_1_Level_3): MaximumVelocity (the star's speed) must be above 0"},
        {"empty world", [](auto& m) { m.Planets[1].ChiledLevel.clear(); },
         "world 2 (Planet_2): has no levels"},
        {"no worlds", [](auto& m) { m.Planets.clear(); }, "world 0: the map has no worlds"},
    };
    // The unbroken map comes first: a problem in it would add a line to the cases below and hide
    // the real cause.
    EXPECT_TRUE(Problems(SmallWorld()).empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new map for each case, so that one break never carries over into the next.
        ZelmoraCore::World world = SmallWorld();
        c.breakIt(world.SolarSystem);
        EXPECT_EQ(Problems(world), std::vector<std::string>{c.expected});
    }
}

TEST(WorldValidator, FirstLevelMayLeaveTrapsAndStarsToItsLayout) {
    ZelmoraCore::World world = SmallWorld();
    // Only the first level of world 1 has this exemption; the cases above expect an error when a
    // level of world 2 has no traps or no stars.
    world.SolarSystem.Planets[0].ChiledLevel[0].Planets.clear();
    world.SolarSystem.Planets[0].ChiledLevel[0].FriendlyPlanets.clear();
    EXPECT_TRUE(Problems(world).empty());

    // Worlds 3 to 10 must pass although their threshold of 1 is lower than world 2's 5: the
    // validator asks only that a threshold can be reached, not that it rises. World 11 gives one
    // message for itself and one for each of its two levels, as no trap kind exists for it.
    for (int w = 3; w <= 11; ++w) world.SolarSystem.Planets.push_back(test::MakeWorld(w, 2, "1"));
    const std::vector<std::string> expected = {
        "world 11 (Planet_11): the game has only ten worlds (Planet_1 to Planet_10)",
        "world 11 level 1 (Planet_11_Level_1): trap kind 1 \"Planet_11_1\" does not exist",
        "world 11 level 2 (Planet_11_Level_2): trap kind 1 \"Planet_11_1\" does not exist",
    };
    EXPECT_EQ(Problems(world), expected);
}

TEST(WorldStats, RowsSummariseEachWorld) {
    ZelmoraCore::World world = SmallWorld();
    auto& levels = world.SolarSystem.Planets[1].ChiledLevel;
    // A length of 0 counts as the 75 units that are played, so the lengths are 75, 90 and 120, and
    // the row must show 75 as the minimum, not 0.
    levels[0].Distance = 0;
    levels[2].Distance = 120;
    levels[1].MaximumVelocity = 2.25f;
    levels[2].SpeedDrop = 0.8f;
    // Grows the list from one entry to four. The added entries are blank, which is enough because
    // only their number is read.
    levels[2].Planets.resize(4);
    const auto rows = WorldStats::Rows(world);
    ASSERT_EQ(rows.size(), 2u);
    // A world with no gate shows the word "open" in place of its Associated value of "0".
    EXPECT_EQ(rows[0].threshold, "open");
    EXPECT_EQ(rows[1].threshold, "5");
    EXPECT_EQ(rows[1].levels, 3);
    EXPECT_FLOAT_EQ(rows[1].length.min, 75);
    EXPECT_FLOAT_EQ(rows[1].length.max, 120);
    EXPECT_FLOAT_EQ(rows[1].speed.max, 2.25f);
    EXPECT_FLOAT_EQ(rows[1].spawn.min, 0.8f);
    EXPECT_FLOAT_EQ(rows[1].kinds.max, 4);
    // Three levels with three friendly stars each make 9, and three levels at 3 points each also
    // make 9.
    EXPECT_EQ(rows[1].friendly, 9);
    EXPECT_EQ(rows[1].points, 9);
    const std::string table = WorldStats::Table(world);
    // The table prints lengths as whole numbers and speeds with two decimals. The 1.50 is the
    // fixture's speed, kept by the two levels that were not changed.
    EXPECT_NE(table.find("75-120"), std::string::npos) << table;
    EXPECT_NE(table.find("1.50-2.25"), std::string::npos) << table;
}

}  // namespace
}  // namespace nuxa
