// What the star meets besides traps: the walls' sideways jump and the finish line.
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/play/FinishLine.h"
#include "game/play/FirstMissionScript.h"
#include "game/play/GenerateTrap.h"
#include "game/play/MissionResultView.h"
#include "game/play/RoundFixture.h"
#include "game/play/RoundHud.h"
#include "game/play/RoundStage.h"
#include "game/play/StarInGame.h"
#include "game/play/TrapItems.h"
#include "game/play/WallScript.h"
#include "game/play/screens/RoundScreens.h"
#include "game/scenes/InGamePrefabs.h"
#include "game/storage/ScurityCore.h"
#include "game/world/ZelmoraCore.h"

namespace nuxa::test {
namespace {

// Sets up small fields in which the only bodies are those a test puts there. A test starts a
// round, usually empties the field with ClearField, places still traps or shortens a mission, then
// taps and steps the harness until the view or the round state changes. Positions are mostly
// compared relative to the view, whose origin is the round's own transform, because a wall jump
// moves that origin sideways.
class FieldTest : public RoundTest {
protected:
    float ViewX() { return Round().transform().position().x; }
    GameObject& StillTrap(Vec3 at) {
        GameObject& trap = Instantiate(InGamePrefabs::Traps()[7], at, {}, &Spawner().gameObject());
        trap.transform().localScale = {0.5f, 0.5f, 0};
        auto* items = trap.GetComponent<TrapItems>();
        // With no speed of its own, the trap changes place only when something else moves it, such
        // as a wall jump or the finish line.
        items->Speed = 0;
        items->FinishLine = Spawner().FinishLine;  // as the spawner hands it to its traps
        // The trap does not come out of the spawner's own spawning, so it is entered in the list
        // by hand; the removal test counts on it being there.
        Spawner().L_activeTraps.emplace_back(trap);
        return trap;
    }
    // A mission whose finish line is `distance` units up, with nothing spawning.
    void StartShortMission(float distance) {
        // The level is edited in place and has to be ready before StartMission looks it up by
        // name. A distance of 30 puts the finish line at y 30.
        ZelmoraCore::Level* level = ZelmoraCore::FindLevel("Planet_2_Level_1");
        level->Distance = distance;
        level->FriendlyPlanets.clear();
        StartMission("Planet_2_Level_1");
        ClearField();
        Star().EffectCollistion = false;
    }
};

TEST_F(FieldTest, WallsMoveTheViewByTheScreenEdgeTheWallAndTheExtraTravel) {
    StartEndless();
    ClearField();
    auto* left = Round().Stage->LeftWall->GetComponent<WallScript>();
    auto* right = Round().Stage->RightWall->GetComponent<WallScript>();
    // The left edge of a 540 x 960 screen is 2.8125 units from the middle; the markers put the
    // walls 2.5 units out.
    EXPECT_NEAR(left->leftConstraint, -2.8125f, 1e-4f);
    // Half the view's width works out as 5 * 540 / 960 = 2.8125.
    EXPECT_NEAR(right->RightConstraint, 2.8125f, 1e-4f);
    EXPECT_NEAR(Round().Stage->Left.x, -2.5f, 1e-4f);
    EXPECT_NEAR(Round().Stage->Right.x, 2.5f, 1e-4f);

    Tap();  // heading right
    // The view starts at x 0, so the first other value marks the frame of the jump; 300 frames
    // without one fail the test.
    ASSERT_TRUE(harness.StepUntil([&] { return ViewX() != 0; }, 300));
    const float afterRight = ViewX();
    // Screen edge, old view x, wall offset, less 0.6: the view lands at 4.7125.
    EXPECT_NEAR(afterRight, 2.8125f + 0 + 2.5f - 0.6f, 1e-4f);
    const float starX = StarAt().x;
    EXPECT_GT(Star().Direction.x, 0) << "the jump keeps the heading";
    EXPECT_LT(starX - afterRight, -1.5f) << "the star comes back in from the left";
    // Together with the line above, the star must be between 2.5 and 1.5 units left of the middle,
    // on the inner side of the left wall.
    EXPECT_GT(starX - afterRight, Round().Stage->Left.x);

    Tap();  // heading left, across the whole view to the left wall
    ASSERT_TRUE(harness.StepUntil([&] { return ViewX() != afterRight; }, 600));
    // The same sum mirrored: -2.8125 + 4.7125 - 2.5 + 0.6 = 0, so a jump left undoes a jump right.
    EXPECT_NEAR(ViewX(), -2.8125f + afterRight - 2.5f + 0.6f, 1e-4f);
    EXPECT_LT(Star().Direction.x, 0);
    EXPECT_GT(StarAt().x - ViewX(), 1.5f) << "the star comes back in from the right";
    // No bounce: the star crosses the view before it meets a wall again.
    const float settled = ViewX();
    harness.StepSeconds(1.0);
    EXPECT_EQ(ViewX(), settled);
}

TEST_F(FieldTest, ALandscapeScreenPlaysInACentredPortraitColumn) {
    // 1280 x 720: the column is 405 pixels wide, as a 540 x 960 phone's screen scaled down, so
    // the walls, their jump and the HUD are those of the phone.
    Application::SetScreenSize(1280, 720);
    // The window size is set before the round starts, so the walls and the HUD are laid out for
    // it. The column is 720 * 540 / 960 = 405 pixels wide.
    StartEndless();
    ClearField();
    auto* left = Round().Stage->LeftWall->GetComponent<WallScript>();
    auto* right = Round().Stage->RightWall->GetComponent<WallScript>();
    EXPECT_NEAR(left->leftConstraint, -2.8125f, 1e-3f);
    EXPECT_NEAR(right->RightConstraint, 2.8125f, 1e-3f);
    EXPECT_NEAR(Round().Stage->Left.x, -2.5f, 1e-3f);
    EXPECT_NEAR(Round().Stage->Right.x, 2.5f, 1e-3f);
    const Rect score = Round().Hud->Counters->ScoreText->GetComponent<RectTransform>()->ScreenRect();
    // 640 is the middle of the 1280 pixel window, and so of the column.
    EXPECT_NEAR(score.center().x, 640, 1);
    const Rect pause = Round().Hud->PuaseButton->GetComponent<RectTransform>()->ScreenRect();
    // The column's right edge is at 640 + 202.5, with one pixel of slack.
    EXPECT_LT(pause.x + pause.width, 640 + 405 / 2.0f + 1) << "the HUD sticks to the window's corner";
    EXPECT_GT(pause.x, 640);
}

TEST_F(FieldTest, AWallJumpCarriesTrapsAndStarsWithTheView) {
    StartEndless();
    ClearField();
    // A trap and a friendly star ahead, each in its own spot relative to the view.
    GameObject& trap = StillTrap({-1.5f, 6, 0});
    GameObject& star = Instantiate(InGamePrefabs::FriendlyStar(), {1.2f, 7, 0}, {}, &Spawner().gameObject());
    star.GetComponent<StarInGame>()->Speed = 0;
    Star().EffectCollistion = false;
    Tap();
    ASSERT_TRUE(harness.StepUntil([&] { return ViewX() != 0; }, 300));
    // Checked in the frame of the jump: a physics step later in it must see them moved.
    EXPECT_NEAR(trap.transform().position().x - ViewX(), -1.5f, 1e-4f);
    EXPECT_NEAR(star.transform().position().x - ViewX(), 1.2f, 1e-4f);
    harness.Step();
    // One frame later the offset must still hold; a body shifted a second time would show here.
    EXPECT_NEAR(trap.transform().position().x - ViewX(), -1.5f, 1e-4f);
}

TEST_F(FieldTest, WhatLeavesTheViewOnAnySideIsRemoved) {
    StartEndless();
    ClearField();
    struct Case {
        const char* where;
        Vec3 offset;  // from the view origin
        bool kept;
    };
    const Case cases[] = {
        {"in view", {0.5f, 2, 0}, true},
        {"where traps spawn", {0, 10, 0}, true},
        {"far above, as a rising trap would be", {0, 30, 0}, false},
        {"far below", {0, -14, 0}, false},
        {"off to the side", {9, 0, 0}, false},
    };
    // Held as Ref because some of these objects get destroyed: a Ref then tests as false, which is
    // what the loop below compares with `kept`.
    std::vector<Ref<GameObject>> placed;
    const Vec3 view = Round().transform().position();
    for (const Case& c : cases) placed.emplace_back(StillTrap(view + c.offset));
    harness.StepFrames(2);
    for (size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(cases[i].where);
        EXPECT_EQ(static_cast<bool>(placed[i]), cases[i].kept);
    }
    // Two of the five rows are kept.
    EXPECT_EQ(Spawner().L_activeTraps.size(), 2u) << "removed traps leave the list";
}

TEST_F(FieldTest, EndlessFallSpeedSlowsDownToAFloorAndNoFurther) {
    StartEndless();
    const float start = Spawner().PlantSpeed;
    // Without room above the floor, the loop below would prove nothing.
    ASSERT_GT(start, Spawner().MinimumPlantSpeed);
    // Each call lowers PlantSpeed, whatever the name suggests. A thousand calls are meant to run
    // well into the floor, so ending exactly on it shows that the value is held there and does not
    // overshoot.
    for (int step = 0; step < 1000; ++step) Spawner().IncresPlanetSpeed();
    EXPECT_FLOAT_EQ(Spawner().PlantSpeed, Spawner().MinimumPlantSpeed);
    EXPECT_GT(Spawner().MinimumPlantSpeed, 0) << "traps keep falling";
}

TEST_F(FieldTest, TheFirstLevelsFinishMarkerDistanceAndProgressBarAgree) {
    StartMission("Planet_1_Level_1");
    harness.Step();
    ASSERT_TRUE(FirstMissionScript::instance);
    FirstMissionScript& layout = *FirstMissionScript::instance;
    const float marker = layout.FinishLine->transform().position().y;
    // Three sources must give one height: the marker in the level's layout, the length in the
    // round state and the stage's finish line.
    EXPECT_FLOAT_EQ(marker, Round().State->MissionLenght) << "the level's Distance";
    EXPECT_FLOAT_EQ(Round().Stage->FinishLine->transform().position().y, marker);
    Star().EffectCollistion = false;
    Tap();
    // The last body is still there to be met when the star comes level with it: the finish line
    // has not swallowed it.
    const Ref<GameObject> last = layout.Planet.back();
    ASSERT_TRUE(last);
    const float lastY = last->transform().position().y;
    ASSERT_TRUE(harness.StepUntil([&] { return StarAt().y >= lastY; }, 60 * 30));
    // Asked again because the body could have been destroyed during the climb, and the next line
    // reads its component.
    ASSERT_TRUE(last);
    // The finish line turns this flag off on a trap it swallows, so true means the body can still
    // be met.
    EXPECT_TRUE(last->GetComponent<TrapItems>()->EnableCollisionPlayer);
    ASSERT_TRUE(harness.StepUntil([&] { return !Round().State->BeforeFinishLine(); }, 60 * 30));
    // The star meets the line with its edge, a little below the marker.
    EXPECT_NEAR(Round().Hud->SliderDistance->value(), 1, 0.02) << "the bar is full on the finish line";
}

TEST_F(FieldTest, FinishLineStopsSpawningAndSwallowsTrapsNearIt) {
    StartShortMission(30);
    GameObject& line = *Round().Stage->FinishLine;
    harness.Step();
    EXPECT_FLOAT_EQ(line.transform().position().y, 30);
    EXPECT_TRUE(Spawner().IsTrapGenerated);
    Tap();
    ASSERT_TRUE(harness.StepUntil([&] { return !Spawner().IsTrapGenerated; }, 600));
    // Spawning stops once the point 10 units above the view, where traps appear, reaches the line:
    // here with the view at about y 20.
    EXPECT_GE(Round().transform().position().y + 10, 30 - 0.1f);
    EXPECT_LT(Round().transform().position().y + 10, 30 + 0.2f);
    EXPECT_TRUE(Round().State->IsMissionWillFinish);

    // This trap is about 3.8 units from the line and the next about 6.2, so the pull has to reach
    // the first and leave the second alone.
    GameObject& near = StillTrap(line.transform().position() + Vec3{1.5f, 3.5f, 0});
    GameObject& far = StillTrap(line.transform().position() + Vec3{1.5f, 6.0f, 0});
    harness.Step();
    const Vec3 hole = line.transform().position();
    auto* swallowed = near.GetComponent<TrapItems>();
    // Collision goes off as soon as the trap is caught, before it has shrunk away.
    EXPECT_FALSE(swallowed->EnableCollisionPlayer);
    EXPECT_TRUE(swallowed->StopMoveAtFinishLine);
    EXPECT_TRUE(far.GetComponent<TrapItems>()->EnableCollisionPlayer);
    // By now the pull must be over, with the trap shrunk to nothing at the line's centre.
    harness.StepSeconds(0.55);
    EXPECT_NEAR(near.transform().localScale.x, 0, 1e-4f);
    EXPECT_NEAR(Vec2::Distance(near.transform().position().xy(), hole.xy()), 0, 1e-3f);
}

TEST_F(FieldTest, ReachingTheLineDecidesTheMissionTwoRealSecondsLater) {
    struct Case {
        int stars;
        const char* result;
        int stored;
    };
    const Case cases[] = {{2, "win", 2}, {0, "lose", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // Wipes what the winning case saved; otherwise its 2 points would still be there when the
        // losing case expects 0.
        GameManager::Scurity.DeleteAllData();
        // Has to come after the wipe, since the tutorial mark is kept in the same store.
        DirectStart::CountAsTutorialDone(*manager);
        StartShortMission(12);
        // Set directly, because the short mission has no friendly stars to catch.
        Round().State->LogicStarCount = c.stars;
        Tap();
        ASSERT_TRUE(harness.StepUntil([&] { return !Round().State->BeforeFinishLine(); }, 600));
        EXPECT_FALSE(Round().Stage->NuxaBall->activeSelf());
        EXPECT_TRUE(Round().Stage->FinishLine->GetComponent<Animator>()->enabled());
        const double reached = Time::realtimeExact;
        const float viewY = Round().transform().position().y;
        harness.StepSeconds(0.5);
        EXPECT_EQ(Round().transform().position().y, viewY) << "the view stops at the line";
        Time::timeScale = 0;  // paused in between: the wait is on real time
        ASSERT_TRUE(harness.StepUntil([&] { return Round().State->Result() != "running"; }, 600));
        // Half a second running and about 1.5 paused make up the two seconds. The result is looked
        // at once a frame, hence one frame of tolerance.
        EXPECT_NEAR(Time::realtimeExact - reached, 2.0, harness.Dt() + 1e-6);
        EXPECT_EQ(Round().State->Result(), c.result);
        // Deciding the mission must not undo the pause.
        EXPECT_EQ(Time::timeScale, 0);
        EXPECT_FALSE(Round().Stage->FinishLine->activeSelf());
        EXPECT_FALSE(Round().Hud->CrashMenu->activeSelf());
        ASSERT_TRUE(Round().Screens->ResultMission->gameObject().activeSelf());
        EXPECT_EQ(Round().Screens->ResultMission->CongratesObject->activeSelf(), c.stars > 0);
        EXPECT_EQ(Round().Screens->ResultMission->LoseGameObject->activeSelf(), c.stars == 0);
        EXPECT_EQ(ZelmoraCore::GetPointByMaximum(*ZelmoraCore::FindLevel("Planet_2_Level_1")), c.stored);
        // A level counts as done only after a win; the losing case leaves it open.
        EXPECT_EQ(ZelmoraCore::Chicking(*ZelmoraCore::FindLevel("Planet_2_Level_1")), c.stars > 0);
    }
}

}  // namespace
}  // namespace nuxa::test
