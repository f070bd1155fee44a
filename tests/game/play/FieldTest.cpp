// What the star meets besides traps: the walls' sideways jump and the finish line.
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "game/play/FinishLine.h"
#include "game/play/MissionResultView.h"
#include "game/play/RoundFixture.h"
#include "game/play/TrapItems.h"
#include "game/play/WallScript.h"
#include "game/scenes/InGamePrefabs.h"
#include "game/storage/ScurityCore.h"

namespace nuxa::test {
namespace {

class FieldTest : public RoundTest {
protected:
    float ViewX() { return Round().transform().position().x; }
    GameObject& StillTrap(Vec3 at) {
        GameObject& trap = Instantiate(InGamePrefabs::Traps()[7], at, {}, &Spawner().gameObject());
        trap.transform().localScale = {0.5f, 0.5f, 0};
        trap.GetComponent<TrapItems>()->Speed = 0;
        Spawner().L_activeTraps.emplace_back(trap);
        return trap;
    }
    // A mission whose finish line is `distance` units up, with nothing spawning.
    void StartShortMission(float distance) {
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
    auto* left = Round().LeftWall->GetComponent<WallScript>();
    auto* right = Round().RightWall->GetComponent<WallScript>();
    // The left edge of a 540 x 960 screen is 2.8125 units from the middle; the markers put the
    // walls 2.5 units out.
    EXPECT_NEAR(left->leftConstraint, -2.8125f, 1e-4f);
    EXPECT_NEAR(right->RightConstraint, 2.8125f, 1e-4f);
    EXPECT_NEAR(Round().Left.x, -2.5f, 1e-4f);
    EXPECT_NEAR(Round().Right.x, 2.5f, 1e-4f);

    Tap();  // heading right
    ASSERT_TRUE(harness.StepUntil([&] { return ViewX() != 0; }, 300));
    const float afterRight = ViewX();
    EXPECT_NEAR(afterRight, 2.8125f + 0 + 2.5f - 0.6f, 1e-4f);
    const float starX = StarAt().x;
    EXPECT_GT(Star().Direction.x, 0) << "the jump keeps the heading";
    EXPECT_LT(starX - afterRight, -1.5f) << "the star comes back in from the left";
    EXPECT_GT(starX - afterRight, Round().Left.x);

    Tap();  // heading left, across the whole view to the left wall
    ASSERT_TRUE(harness.StepUntil([&] { return ViewX() != afterRight; }, 600));
    EXPECT_NEAR(ViewX(), -2.8125f + afterRight - 2.5f + 0.6f, 1e-4f);
    EXPECT_LT(Star().Direction.x, 0);
    EXPECT_GT(StarAt().x - ViewX(), 1.5f) << "the star comes back in from the right";
    // No bounce: the star crosses the view before it meets a wall again.
    const float settled = ViewX();
    harness.StepSeconds(1.0);
    EXPECT_EQ(ViewX(), settled);
}

TEST_F(FieldTest, FinishLineStopsSpawningAndSwallowsTrapsNearIt) {
    StartShortMission(30);
    GameObject& line = *Round().FinishLine;
    harness.Step();
    EXPECT_FLOAT_EQ(line.transform().position().y, 30);
    EXPECT_TRUE(Spawner().IsTrapGenerated);
    Tap();
    ASSERT_TRUE(harness.StepUntil([&] { return !Spawner().IsTrapGenerated; }, 600));
    EXPECT_GE(Round().transform().position().y + 10, 30 - 0.1f);
    EXPECT_LT(Round().transform().position().y + 10, 30 + 0.2f);
    EXPECT_TRUE(Round().IsMissionWillFinish);

    GameObject& near = StillTrap(line.transform().position() + Vec3{1.5f, 3.5f, 0});
    GameObject& far = StillTrap(line.transform().position() + Vec3{1.5f, 6.0f, 0});
    harness.Step();
    const Vec3 hole = line.transform().position();
    auto* swallowed = near.GetComponent<TrapItems>();
    EXPECT_FALSE(swallowed->EnableCollisionPlayer);
    EXPECT_TRUE(swallowed->StopMoveAtFinishLine);
    EXPECT_TRUE(far.GetComponent<TrapItems>()->EnableCollisionPlayer);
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
        GameManager::Scurity.DeleteAllData();
        DirectStart::CountAsTutorialDone(*manager);
        StartShortMission(12);
        Round().LogicStarCount = c.stars;
        Tap();
        ASSERT_TRUE(harness.StepUntil([&] { return !Round().OnFinishLineTriger; }, 600));
        EXPECT_FALSE(Round().NuxaBall->activeSelf());
        EXPECT_TRUE(Round().FinishLine->GetComponent<Animator>()->enabled());
        const double reached = Time::realtimeExact;
        const float viewY = Round().transform().position().y;
        harness.StepSeconds(0.5);
        EXPECT_EQ(Round().transform().position().y, viewY) << "the view stops at the line";
        Time::timeScale = 0;  // paused in between: the wait is on real time
        ASSERT_TRUE(harness.StepUntil([&] { return Round().RoundResult != "running"; }, 600));
        EXPECT_NEAR(Time::realtimeExact - reached, 2.0, harness.Dt() + 1e-6);
        EXPECT_EQ(Round().RoundResult, c.result);
        EXPECT_EQ(Time::timeScale, 0);
        EXPECT_FALSE(Round().FinishLine->activeSelf());
        EXPECT_FALSE(Round().CrashMenu->activeSelf());
        ASSERT_TRUE(Round().ResultMission->gameObject().activeSelf());
        EXPECT_EQ(Round().ResultMission->CongratesObject->activeSelf(), c.stars > 0);
        EXPECT_EQ(Round().ResultMission->LoseGameObject->activeSelf(), c.stars == 0);
        EXPECT_EQ(ZelmoraCore::FindLevel("Planet_2_Level_1")->GetPointByMaximum(), c.stored);
        EXPECT_EQ(ZelmoraCore::FindLevel("Planet_2_Level_1")->Chicking(), c.stars > 0);
    }
}

}  // namespace
}  // namespace nuxa::test
