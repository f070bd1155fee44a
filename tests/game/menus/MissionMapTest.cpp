// The mission map through the real menu scene: world cells and level cells for fresh, partial and
// full progress, locked cells ignoring clicks, and a level start filling the game manager.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/LevelUIItems.h"
#include "game/menus/MenuFixture.h"
#include "game/menus/MissionUIScript.h"
#include "game/menus/PlanetUIItemScript.h"
#include "game/menus/PlanetUIScript.h"

namespace nuxa::test {
namespace {

// Checks the mission map against known progress. Wins are recorded straight in ZelmoraCore instead
// of being played, the menu scene is then opened, and its world and level cells, or the game
// manager after a click, are compared with that progress. Recording has to come before OpenMenu,
// so the cells are drawn from it. The helpers number worlds and levels from 1, while the cell
// lists and PlanetIndex count from 0.
void Win(const std::string& levelId, int stars) {
    ZelmoraCore::Level* level = ZelmoraCore::FindLevel(levelId);
    ASSERT_TRUE(level) << levelId;
    ZelmoraCore::OpenedOnWinInGame(*level, stars, false);
}

// Level(1, 4) gives "Planet_1_Level_4", the id form that FindLevel looks up.
std::string Level(int world, int number) {
    return "Planet_" + std::to_string(world) + "_Level_" + std::to_string(number);
}

class MissionMapTest : public MenuTest {
protected:
    // Takes a world number from 1 upwards; 0 would index before the start of the list.
    PlanetUIItemScript& WorldCell(int world) { return *Menu().PlanetUI->Planets[world - 1]; }
    LevelUIItems& LevelCell(int number) { return *Menu().MissionUI->Levels[number - 1]; }
    static bool Shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }
    int StarsShown(LevelUIItems& cell) {
        int shown = 0;
        // Each star adds 1 when visible and 0 when not, as the bool converts to int.
        for (const auto& star : cell.Stars) shown += Shown(star);
        return shown;
    }
    void OpenWorld(int world) {
        Click("ExploreButton");
        // The cell is found by the name of its enum value, which is one less than the world
        // number. The temporary string lives until the whole Click call ends, so its c_str() stays
        // valid.
        Click(("PlanetUI/" + MetaData::Name(static_cast<MetaData::SolerPower>(world - 1))).c_str());
        ASSERT_TRUE(Menu().MissionUI->gameObject().activeInHierarchy());
    }
};

TEST_F(MissionMapTest, CellsFollowProgress) {
    struct Case {
        const char* name;
        int won;               // levels of world 1 won, in order, with stars 3, 2, 1, 3, 2, 1, ...
        const char* starText;  // world 1's "{won points}/{all points}"
        bool world2Open;
        int current;  // 1-based current cell
        int totals;
    };
    // Four wins give 3 + 2 + 1 + 3 = 9 stars for the total, while the world's text counts the full
    // 3 per won level: 4 x 3 = 12 of 45. Fifteen wins give 5 x 6 = 30 stars but 45/45. The current
    // cell is the one after the last win, and stays at 15 when nothing follows.
    const Case cases[] = {
        {"fresh", 0, "0/45", false, 1, 0},
        {"partial", 4, "12/45", false, 5, 9},
        {"full", 15, "45/45", true, 15, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Erasing the preferences and loading the world again drops the wins of the previous case;
        // the new wins must come after both.
        PlayerPrefs::DeleteAll();
        DirectStart::LoadWorldAndPlayer();
        for (int k = 1; k <= c.won; ++k) Win(Level(1, k), 3 - (k - 1) % 3);
        OpenMenu();
        OpenWorld(1);

        EXPECT_EQ(WorldCell(1).StarText->text, c.starText);
        EXPECT_TRUE(Shown(WorldCell(1).Open));
        EXPECT_EQ(Shown(WorldCell(2).Lock), !c.world2Open);
        EXPECT_EQ(Menu().MissionUI->TotalsText->text, std::to_string(c.totals));
        for (int n = 1; n <= 15; ++n) {
            SCOPED_TRACE("level " + std::to_string(n));
            LevelUIItems& cell = LevelCell(n);
            const bool won = n <= c.won;
            EXPECT_EQ(cell.isCurrent, n == c.current);
            EXPECT_EQ(Shown(cell.PlayIcon), n == c.current);
            // In the full case level 15 is both won and current: it shows the play icon, no lock
            // and 3 - 14 % 3 = 1 star.
            EXPECT_EQ(Shown(cell.LockIcon), !won && n != c.current);
            EXPECT_EQ(StarsShown(cell), won ? 3 - (n - 1) % 3 : 0);
            EXPECT_EQ(cell.BackGroundImage->sprite,
                      won || n == c.current ? Menu().MissionUI->BGLevelColor : Menu().MissionUI->BGLevelGray);
        }
        // Shown again, the world list draws the same.
        Click("MissionUI/CloseButton");
        Click("PlanetUI/CloseButton");
        Click("ExploreButton");
        EXPECT_EQ(WorldCell(1).StarText->text, c.starText);
    }
}

TEST_F(MissionMapTest, LockedCellsIgnoreClicks) {
    OpenMenu();
    Click("ExploreButton");
    Click("PlanetUI/Planet_2");
    EXPECT_FALSE(Menu().MissionUI->gameObject().activeInHierarchy()) << "a locked world opened";
    Click("PlanetUI/Planet_1");
    Click("MissionUI/Level3");
    // Extra frames give a wrongly started level time to load before the scene is checked.
    harness.StepFrames(3);
    EXPECT_EQ(ActiveScene(), "Main") << "a locked level started";
    EXPECT_EQ(manager->GameMode, MetaData::GameMode::None);
}

TEST_F(MissionMapTest, StartingALevelFillsTheGameManager) {
    // Worlds 1 and 2 are won completely so that world 3 can be opened, and three wins there make
    // level 4 the current cell.
    for (int w = 1; w <= 2; ++w) {
        for (int k = 1; k <= 15; ++k) Win(Level(w, k), 3);
    }
    for (int k = 1; k <= 3; ++k) Win(Level(3, k), 2);
    OpenMenu();
    OpenWorld(3);
    Click("MissionUI/Level4");
    harness.StepFrames(2);
    EXPECT_EQ(ActiveScene(), "InGame");
    EXPECT_EQ(manager->GameMode, MetaData::GameMode::Mission);
    EXPECT_EQ(manager->PlanetIndex, 2);
    // LevelIndex holds the level's own Id, which is looked up and not assumed to be the number 4.
    // PlanetIndex above is zero-based, so world 3 gives 2.
    EXPECT_EQ(manager->LevelIndex, ZelmoraCore::FindLevel(Level(3, 4))->Id);
    EXPECT_EQ(manager->Level.LevelId, Level(3, 4));
}

TEST_F(MissionMapTest, TesterShortcutsNeedTheWordAndTheFlag) {
    struct Case {
        const char* name;
        bool flag;
        bool shown;
    };
    // The word is accepted in either letter case and at either end of the name, but it needs its
    // underscore and all three letters, and the flag must be on as well.
    const Case cases[] = {
        {"Nova_nxt", true, true}, {"NXT_Nova", true, true}, {"Nova_nxt", false, false},
        {"Novanxt", true, false}, {"Nova_nx", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.flag ? " flag on" : " flag off"));
        GameManager::Scurity.Writing(MetaData::ConstVariable::PlayFabPlayer::PlayerName, c.name);
        // The name goes into both the store and the loaded player before the menu opens, so the
        // two agree whichever is read.
        GameManager::Player->NamePlayer = c.name;
        ZelmoraCore::CurrentSetting().IsTester = c.flag;
        OpenMenu();
        OpenWorld(1);
        EXPECT_EQ(Menu().MissionUI->SkipMissionBtn2->gameObject().activeSelf(), c.shown);
    }
}

TEST_F(MissionMapTest, TesterWinRecordsTheLevelAndReturnsToTheMap) {
    GameManager::Scurity.Writing(MetaData::ConstVariable::PlayFabPlayer::PlayerName, "Nova_nxt");
    GameManager::Player->NamePlayer = "Nova_nxt";
    ZelmoraCore::CurrentSetting().IsTester = true;
    OpenMenu();
    OpenWorld(1);
    Click("SkipMissionBtn2");
    harness.StepFrames(5);
    // The shortcut was clicked with no earlier wins, so it is level 1 that gets recorded, with 2
    // points.
    EXPECT_EQ(ZelmoraCore::GetPointByMaximum(*ZelmoraCore::FindLevel(Level(1, 1))), 2);
    // Menu() dereferences this pointer, so the test stops here if no menu is present after the
    // win.
    ASSERT_TRUE(MainUIScript::instance);
    EXPECT_TRUE(Menu().PlanetUI->gameObject().activeInHierarchy());
}

}  // namespace
}  // namespace nuxa::test
