/*
 * Plays wins against small maps and checks what they leave behind in three places: the stored
 * strings, the gates of the loaded map and the counters kept by ProgressScope. Wins go in through
 * ZelmoraCore::OpenedOnWinInGame or a letter string given to WriteMissionInCash, and stored
 * progress comes back through InitializeWorld. The scope has to be built first, because its
 * constructor resets the game state and puts the map where the world code reads it. Its destructor
 * resets again, so what must outlive a scope is copied out before it closes.
 */
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "game/storage/ScurityCore.h"
#include "game/world/MissionProgress.h"
#include "game/world/WorldFixture.h"

namespace nuxa {
namespace {

using test::MakeMap;
using test::ProgressScope;

// Reads through the same storage object that Store writes to, so a test can plant a value and see
// what the game left in its place. Tests that care whether a key exists at all ask
// PlayerPrefs::HasKey instead.
std::string Stored(const std::string& key) {
    return GameManager::Scurity.Reading(key);
}
void Store(const std::string& key, const std::string& value) {
    GameManager::Scurity.Writing(key, value);
}

// "w.k" for every won level of the map (first gate verified).
std::vector<std::string> WonLevels(const ZelmoraCore::SolarSystem& map) {
    // The names come from the Id fields and not from list positions, and follow map order, so the
    // result can be compared directly with a literal list.
    std::vector<std::string> won;
    for (const auto& world : map.Planets) {
        for (const auto& level : world.ChiledLevel) {
            if (MissionProgress::FirstGateOpen(level))
                won.push_back(std::to_string(world.Id) + "." + std::to_string(level.Id));
        }
    }
    return won;
}

// World 1 has no threshold and starts open, while worlds 2 and 3 need 4 and 10 points. A two-star
// win on level 3 gives 2 points, which is below both, hence S2_F and S3_F in the stored string.
TEST(Progression, FirstWinRecordsStarsGatesPointsAndProgress) {
    ProgressScope scope(MakeMap(5, {"", "4", "10"}));
    ZelmoraCore::OpenedOnWinInGame(scope.Level(1, 3), 2, false);

    EXPECT_EQ(Stored("Planet_1_Level_3"), "2");
    EXPECT_TRUE(scope.Level(1, 3).isOpened());
    // The win opens the gate of level 3 alone. Level 2 stays closed in memory, although the stored
    // mark L3 makes isComplete count the levels below it as won.
    EXPECT_FALSE(scope.Level(1, 2).isOpened());
    EXPECT_EQ(Stored("IdMission"), "S1_T_L3+S2_F+S3_F+");
    EXPECT_EQ(Stored("TotalPoint"), "2");
    EXPECT_EQ(GameManager::Player->Point, 2);
    EXPECT_EQ(scope.uploads, 1);
    // The level mark covers every level up to it.
    EXPECT_TRUE(ZelmoraCore::isComplete(scope.Level(1, 1)));
    EXPECT_TRUE(ZelmoraCore::isComplete(scope.Level(1, 3)));
    EXPECT_FALSE(ZelmoraCore::isComplete(scope.Level(1, 4)));
    EXPECT_FALSE(ZelmoraCore::isComplete(scope.Level(2, 1)));
}

TEST(Progression, ReplaysRecordOnlyWhenTheyDoNotLowerStars) {
    struct Case {
        int stored;
        int replay;
        bool recorded;
        const char* storedAfter;
    };
    const Case cases[] = {
        {2, 1, false, "2"},                      // fewer stars: nothing at all, not even an upload
        {2, 2, true, "2"},                       // same stars: recorded again
        {2, 3, true, "3"},  {3, 3, false, "3"},  // three stars: never recorded again
        {5, 3, false, "5"},                      // above three reads as three
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " then " + std::to_string(c.replay));
        ProgressScope scope(MakeMap(3, {""}));
        // Wins the level once so that its gate is open; the stored star count is then replaced by
        // the one of the case, which lets rows hold values such as 5 that a win would not leave.
        ZelmoraCore::OpenedOnWinInGame(scope.Level(1, 1), 1, false);
        Store("Planet_1_Level_1", std::to_string(c.stored));
        Store("IdMission", "S1_T_L1+");
        // The preparing win has already counted one upload, so the counter restarts here and shows
        // the replay alone.
        scope.uploads = 0;

        ZelmoraCore::OpenedOnWinInGame(scope.Level(1, 1), c.replay, false);
        EXPECT_EQ(scope.uploads, c.recorded ? 1 : 0);
        EXPECT_EQ(Stored("Planet_1_Level_1"), c.storedAfter);
    }
}

// Plants star counts outside 0 to 3 and follows them through the single-level reading, the letter
// string and the total. A 7 counts as 3, a -2 as 0, and text that is no number as 0 with a log
// line.
TEST(Progression, CappedStarCountsEverywhere) {
    ProgressScope scope(MakeMap(3, {"", "6"}));
    ZelmoraCore::OpenedOnWinInGame(scope.Level(1, 1), 2, false);
    Store("Planet_1_Level_2", "7");
    Store("Planet_2_Level_1", "-2");
    Store("Planet_2_Level_2", "lots");
    EXPECT_EQ(ZelmoraCore::GetPointByMaximum(scope.Level(1, 2)), 3);
    EXPECT_EQ(ZelmoraCore::GetPointByMaximum(scope.Level(2, 1)), 0);
    {
        LogCapture log;
        EXPECT_EQ(ZelmoraCore::GetPointByMaximum(scope.Level(2, 2)), 0);
        EXPECT_TRUE(log.Contains("WORLD: star count of Planet_2_Level_2 is not a number"));
    }
    // One letter per level in map order, A for no stars up to D for three. World 1 holds 2, 7 and
    // nothing, which gives C, D, A; the three levels of world 2 all read as 0.
    EXPECT_EQ(MissionProgress::LevelsString(scope.setting.SolarSystem), "CDAAAA");

    ZelmoraCore::OpenedOnWinInGame(scope.Level(1, 3), 1, false);
    EXPECT_EQ(Stored("TotalPoint"), "6");  // 2 + 3 + 1 over the whole map
    // Six points meet the threshold of 6 exactly. Adding the raw 7 and -2 would have given 8, so
    // the total is made of the capped counts too.
    EXPECT_TRUE(scope.World(2).isOpened());
}

TEST(Progression, TotalIsTheSumOfStarsEvenWithoutAStoredTotal) {
    ProgressScope scope(MakeMap(3, {""}));
    // A level's own Associated value does not enter the total: with 30 here and a one-star win,
    // the total is still 1.
    scope.Level(1, 1).Associated = "30";
    ASSERT_FALSE(PlayerPrefs::HasKey("TotalPoint"));  // as after a local-data deletion
    ZelmoraCore::OpenedOnWinInGame(scope.Level(1, 1), 1, false);
    EXPECT_EQ(Stored("TotalPoint"), "1");
    EXPECT_EQ(GameManager::Player->Point, 1);
}

TEST(Progression, PointsOpenWorldsAndNothingClosesThem) {
    ProgressScope scope(MakeMap(3, {"", "4", "7"}));
    EXPECT_TRUE(scope.World(1).isOpened());
    EXPECT_FALSE(scope.World(2).isOpened());

    ZelmoraCore::OpenedOnWinInGame(scope.Level(1, 1), 3, false);
    // Three stars are one point short of the 4 that world 2 asks for.
    EXPECT_FALSE(scope.World(2).isOpened());
    ZelmoraCore::OpenedOnWinInGame(scope.Level(1, 2), 1, false);  // 4 points: exactly the threshold
    EXPECT_TRUE(scope.World(2).isOpened());
    EXPECT_FALSE(scope.World(3).isOpened());
    EXPECT_EQ(Stored("IdMission"), "S1_T_L2+S2_T+S3_F+");

    GameManager::Player->Point = 0;  // a lower total never closes a world
    // Runs the opening step by itself, without recording a win, so the lowered total is not
    // computed anew from the stored stars first.
    ZelmoraCore::OpenSeasonsOnWin(scope.Level(1, 1));
    EXPECT_TRUE(scope.World(2).isOpened());

    // Without a player record the stored total decides.
    GameManager::Player.reset();
    // Seven is exactly the threshold of world 3, which was still closed with 4 points.
    Store("TotalPoint", "7");
    ZelmoraCore::OpenSeasonsOnWin(scope.Level(1, 1));
    EXPECT_TRUE(scope.World(3).isOpened());
}

TEST(Progression, WinOnACopyRecordsIntoTheLoadedMap) {
    ProgressScope scope(MakeMap(3, {""}));
    ZelmoraCore::Level picked = scope.Level(1, 2);  // the game manager holds a copy
    // The win is given the copy, yet the gate checked next belongs to the map in the settings, so
    // the level has to be found there and not just changed through the argument.
    ZelmoraCore::OpenedOnWinInGame(picked, 2, false);
    EXPECT_TRUE(scope.Level(1, 2).isOpened());
    EXPECT_EQ(Stored("IdMission"), "S1_T_L2+");
}

TEST(Progression, MissionStringBuiltFromTheMap) {
    auto map = MakeMap(5, {"", "10", "20"});
    map.Planets[0].ChiledLevel[0].Opened();
    map.Planets[0].ChiledLevel[3].Opened();
    map.Planets[1].Opened();
    // The mark is the highest won level, here Id 4 at index 3. Levels 2 and 3 are not won, and the
    // string has no way to say so.
    EXPECT_EQ(MissionProgress::Build(map), "S1_T_L4+S2_T+S3_F+");
    map.Planets[0].ChiledLevel[4].gate.clear();  // a level with no gate counts as won
    EXPECT_EQ(MissionProgress::Build(map), "S1_T_L5+S2_T+S3_F+");
    EXPECT_EQ(MissionProgress::Build({}), "");
}

TEST(Progression, MissionStringAppliedToAFreshMap) {
    struct Case {
        const char* idMission;
        std::vector<std::string> won;
        bool world2Open;
        bool world3Open;
    };
    // An entry is S and the world, T or F for open or closed, and an optional L mark, ended by a
    // plus sign. A mark covers the levels below it: S1_T_L3 wins 1.1, 1.2 and 1.3.
    const Case cases[] = {
        {"S1_T_L2+S2_F+", {"1.1", "1.2"}, false, false},
        {"S1_T+S2_T+", {}, true, false},
        {"S1_T_L3+S2_T_L1+S3_T+", {"1.1", "1.2", "1.3", "2.1"}, true, true},
        {"++S1_T_L1++S2_T+", {"1.1"}, true, false},     // empty pieces do not count as worlds
        {"S1_T_Lx+S2_T_3+", {}, true, false},           // malformed level marks open no levels
        {"S1_T+S2_F+S3_F+S4_T_L2+", {}, false, false},  // entries past the map are ignored
        {"", {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.idMission);
        // No points exist in this scope, so worlds 2 and 3, behind 10 and 20 points, can open
        // through the string alone.
        ProgressScope scope(MakeMap(3, {"", "10", "20"}));
        Store("IdMission", c.idMission);
        ZelmoraCore().InitializeWorld();
        EXPECT_EQ(WonLevels(scope.setting.SolarSystem), c.won);
        EXPECT_EQ(scope.World(2).isOpened(), c.world2Open);
        EXPECT_EQ(scope.World(3).isOpened(), c.world3Open);
        // Loading progress is not a win, so nothing goes back to the backend.
        EXPECT_EQ(scope.uploads, 0);
    }
    ProgressScope none(MakeMap(2, {"", "5"}));
    ZelmoraCore().InitializeWorld();  // nothing stored: nothing changes
    EXPECT_TRUE(WonLevels(none.setting.SolarSystem).empty());
}

TEST(Progression, WrittenProgressReappliesToAFreshTree) {
    std::string idMission;
    std::vector<std::string> won;
    {
        // Three and two stars reach the 5 points of world 2 before its first level is won; the
        // final 6 points leave world 3 closed at 40.
        ProgressScope scope(MakeMap(4, {"", "5", "40"}));
        ZelmoraCore::OpenedOnWinInGame(scope.Level(1, 1), 3, false);
        ZelmoraCore::OpenedOnWinInGame(scope.Level(1, 2), 2, false);
        ZelmoraCore::OpenedOnWinInGame(scope.Level(2, 1), 1, false);
        idMission = Stored("IdMission");
        won = WonLevels(scope.setting.SolarSystem);
    }
    ProgressScope fresh(MakeMap(4, {"", "5", "40"}));
    Store("IdMission", idMission);
    ZelmoraCore().InitializeWorld();
    // The lists match because the wins have no gaps. A map with only level 3 won would come back
    // with levels 1 to 3 won, since the mark is all that is stored.
    EXPECT_EQ(WonLevels(fresh.setting.SolarSystem), won);
    EXPECT_TRUE(fresh.World(2).isOpened());
    EXPECT_FALSE(fresh.World(3).isOpened());
    EXPECT_EQ(MissionProgress::Build(fresh.setting.SolarSystem), idMission);
}

TEST(Progression, LevelsStringBothWays) {
    {
        ProgressScope scope(MakeMap(3, {""}));
        // D and C record wins of three and two stars, while A records nothing, so level 3 does not
        // even get a key.
        ZelmoraCore().WriteMissionInCash("DCA");
        EXPECT_EQ(Stored("Planet_1_Level_1"), "3");
        EXPECT_EQ(Stored("Planet_1_Level_2"), "2");
        EXPECT_FALSE(PlayerPrefs::HasKey("Planet_1_Level_3"));
        EXPECT_EQ(WonLevels(scope.setting.SolarSystem), (std::vector<std::string>{"1.1", "1.2"}));
        EXPECT_EQ(MissionProgress::LevelsString(scope.setting.SolarSystem), "DCA");
        EXPECT_EQ(scope.uploads, 2);  // each letter with stars records a win
        EXPECT_EQ(scope.levelsCleared, 1);
    }
    {
        ProgressScope scope(MakeMap(2, {"", "3"}));
        // The map has four levels, so the last two letters have no place. The x still uses up its
        // position: level 2.1 stays at A and the C lands on 2.2. B and D give 4 points, enough for
        // the threshold of 3.
        ZelmoraCore().WriteMissionInCash("BDxCDD");  // unknown letters and extras are ignored
        EXPECT_EQ(MissionProgress::LevelsString(scope.setting.SolarSystem), "BDAC");
        EXPECT_TRUE(scope.World(2).isOpened());
        EXPECT_EQ(Stored("IdMission"), "S1_T_L2+S2_T_L2+");
    }
}

TEST(Progression, ShortLevelsStringAppliesWhatItHasThenFails) {
    ProgressScope scope(MakeMap(3, {"", "50"}));
    // Two letters for six levels: the wins for C and B are kept before the error is raised, and
    // the received levels are not cleared because the string was not used up.
    EXPECT_THROW(ZelmoraCore().WriteMissionInCash("CB"), WorldError);
    EXPECT_EQ(MissionProgress::LevelsString(scope.setting.SolarSystem), "CBAAAA");
    EXPECT_EQ(scope.levelsCleared, 0);
    EXPECT_THROW(ZelmoraCore().WriteMissionInCash(""), WorldError);
}

TEST(Progression, WonTestReadsTheLevelsWorldEntry) {
    ProgressScope scope(MakeMap(4, {"", "1"}));
    struct Case {
        const char* idMission;
        int world;
        int level;
        bool won;
    };
    // The answer comes from the stored string, since no gate of this map is opened. The T or F
    // flag plays no part: S1_F_L2 still counts level 2 as won. An entry without a mark, or with an
    // L and no number, wins nothing.
    const Case cases[] = {
        {"S1_T_L3+S2_T_L1+", 1, 3, true}, {"S1_T_L3+S2_T_L1+", 1, 4, false},
        {"S1_T_L3+S2_T_L1+", 2, 1, true}, {"S1_T_L3+S2_T_L1+", 2, 2, false},
        {"S1_T+S2_T_L4+", 1, 1, false},   {"S2_T_L4+", 1, 1, false},
        {"S1_F_L2+", 1, 2, true},         {"S1_T_L+", 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.idMission) + " " + std::to_string(c.world) + "." +
                     std::to_string(c.level));
        Store("IdMission", c.idMission);
        EXPECT_EQ(ZelmoraCore::isComplete(scope.Level(c.world, c.level)), c.won);
    }
    // Removes the key altogether, which differs from storing an empty string; both checks must
    // answer false then.
    PlayerPrefs::DeleteKey("IdMission");
    EXPECT_FALSE(ZelmoraCore::isComplete(scope.Level(1, 1)));
    EXPECT_FALSE(ZelmoraCore::Chicking(scope.Level(1, 1)));
}

}  // namespace
}  // namespace nuxa
