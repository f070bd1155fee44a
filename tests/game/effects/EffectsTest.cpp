// The self-running animations: their timing, what keeps moving at time scale 0, and when they
// stand still.
#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/core/GameManager.h"
#include "game/effects/AllStarsScript.h"
#include "game/effects/AnimationFadeButtonControl.h"
#include "game/effects/AnimationFinishLineUI.h"
#include "game/effects/AnimationMovePlanetScript.h"
#include "game/effects/AnimationStar.h"
#include "game/effects/TapToPlayScript.h"
#include "game/effects/UnscaleParticaleScript.h"

namespace nuxa::test {
namespace {

class EffectsTest : public ::testing::Test {
protected:
    EffectsTest() { harness.WithStandardSystems(); }
    // The time scale is static and outlives the harness, and one test ends with it at 0.5, so it
    // is set back for whatever runs next.
    ~EffectsTest() override { Time::timeScale = 1; }
    // Builds a scene with `build` and runs its first frame (Start).
    template <typename F>
    void Scene(F build) {
        // The callback holds its own copy of `build`, whose captured locals are still alive
        // because the load and the first frame both finish inside this call. The type is written
        // nuxa::Scene because this method's name hides it here.
        harness.LoadScene("Test", [build](nuxa::Scene&) { build(); });
        harness.Step();
    }
    static GameObject& At(const char* name, Vec3 position) {
        GameObject& object = GameObject::Create(name);
        object.transform().SetPosition(position);
        return object;
    }
    Harness harness;
};

TEST_F(EffectsTest, ControlDemonstrationTimelinesLastFourAndAHalfAndEightPointSevenSeconds) {
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "tap" : "swipe");
        // Filled in while the scene is built. Each pass loads a new scene and replaces the
        // pointer, so the demo of the pass before is not used again.
        AnimationMovePlanetScript* demo = nullptr;
        Scene([&] {
            GameObject& object = GameObject::Create("Demo");
            demo = &object.AddComponent<AnimationMovePlanetScript>();
            // The mode and all the marker objects are set before the first frame, since the
            // timelines are already expected to exist right after it.
            demo->touch = touch;
            demo->Player = &At("Player", {});
            demo->LeftPos = &At("LeftPos", {-1, 0, 0});
            demo->RightPos = &At("RightPos", {1, 1, 0});
            demo->LeftPos2 = &At("LeftPos2", {-1, 2, 0});
            demo->RightPos2 = &At("RightPos2", {1, 3, 0});
            demo->Panel = &At("Panel", {});
            demo->StartPos = &At("StartPos", {0, 10, 0});
            demo->Step1 = &At("Step1", {0, 8, 0});
            demo->Step2 = &At("Step2", {0, 4, 0});
            demo->EndPos = &At("EndPos", {0, -10, 0});
        });
        // Both timelines are dereferenced next, so the test stops here if the first frame did not
        // build them.
        ASSERT_TRUE(demo->StarTimeline());
        EXPECT_NEAR(demo->StarTimeline()->CycleDuration(), 4.5f, 1e-4f);
        EXPECT_NEAR(demo->PanelTimeline()->CycleDuration(), 8.7f, 1e-4f);

        // The star ends on LeftPos, the panel on EndPos, both inside the 9 s round.
        harness.StepSeconds(8.9);
        EXPECT_NEAR(demo->Player->transform().position().x, -1, 1e-3f);
        EXPECT_NEAR(demo->Panel->transform().position().y, -10, 1e-3f);
        // Kept for comparison: 8.9 + 0.2 = 9.1 s passes the 9 s round, after which StarTimeline()
        // must return a different timeline.
        const auto first = demo->StarTimeline();
        harness.StepSeconds(0.2);
        EXPECT_NE(demo->StarTimeline(), first) << "no new round at 9 s";
        // The new round is up to about 0.1 s old, so the panel may have left its start at 10
        // already; the tolerance of 0.5 allows for that.
        EXPECT_NEAR(demo->Panel->transform().position().y, 10, 0.5f) << "the panel did not start over";
    }
}

TEST_F(EffectsTest, TapToPlayHintMovesAtTimeScaleZeroAndReleasesPlayWithIsWall) {
    TapToPlayScript* hint = nullptr;
    Scene([&] {
        Canvas& canvas = UiFactory::CreateCanvas("Canvas");
        GameObject& root = UiFactory::Element("TapToPlay", &canvas.gameObject()).gameObject();
        hint = &root.AddComponent<TapToPlayScript>();
        hint->IsWall = true;
        hint->StartPos = &UiFactory::Element("StartPos", &root).gameObject();
        hint->EndPos = &UiFactory::Element("EndPos", &root).gameObject();
        RectTransform::Of(*hint->EndPos->GetComponent<RectTransform>()).anchoredPosition = {0, -200};
        hint->Hand1 = &UiFactory::CreateImage("Hand1", &root, "");
        hint->Spote = &UiFactory::CreateImage("Spote", &root, "");
        hint->Spote2 = &UiFactory::CreateImage("Spote2", &root, "");
    });
    // The first frame alone must stop play, since nothing else in this test has set the time scale
    // to 0.
    EXPECT_EQ(Time::timeScale, 0) << "IsWall did not hold play";
    // Taken after the first frame as the reference height. EndPos lies 200 units lower, so 0.4 s
    // of motion should cover well over the 50 asked for.
    const float startY = hint->Hand1->transform().position().y;
    harness.StepSeconds(0.4);
    const float movedY = hint->Hand1->transform().position().y;
    EXPECT_LT(movedY, startY - 50) << "the hand stood still at time scale 0";
    harness.StepSeconds(0.4);
    EXPECT_GT(hint->Spote->transform().localScale.x, 1.1f) << "the spot did not ring out";
    harness.StepSeconds(1.25);  // one more round: the hand is back near its start and moving again
    // In all 0.4 + 0.4 + 1.25 = 2.05 s have passed by now, and a timeline that still plays shows
    // that the hint repeats.
    EXPECT_TRUE(hint->Timeline()->IsPlaying());

    // The call is static and names no hint, so it has to find the one that is holding play by
    // itself. It then restores the time scale, hides the hint and ends its timeline.
    TapToPlayScript::ReleaseWall();
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(hint->gameObject().activeSelf());
    EXPECT_FALSE(hint->Timeline()->IsActive()) << "hiding did not stop the hand timeline";
    // 0.5 is neither the held value 0 nor the released value 1, so a second release that wrote
    // either one would be noticed.
    Time::timeScale = 0.5f;
    TapToPlayScript::ReleaseWall();
    EXPECT_EQ(Time::timeScale, 0.5f) << "a second release touched the time scale again";
}

TEST_F(EffectsTest, PulsingStarSwingsBetweenItsScaleAndTwoTenthsLess) {
    GameObject* star = nullptr;
    Scene([&] {
        star = &GameObject::Create("Star");
        star->AddComponent<AnimationStar>();
    });
    // Both start outside the possible range, so the first frame replaces them.
    float low = 10, high = 0;
    // 150 frames at 60 a second are 2.5 s, time enough for the scale to reach both ends of its
    // swing.
    for (int frame = 0; frame < 150; ++frame) {
        harness.Step();
        low = std::min(low, star->transform().localScale.x);
        high = std::max(high, star->transform().localScale.x);
        // Checked in every frame, because the star must keep its proportions during the swing and
        // not only at the ends.
        EXPECT_FLOAT_EQ(star->transform().localScale.x, star->transform().localScale.z);
    }
    EXPECT_NEAR(high, 1.0f, 1e-4f);
    EXPECT_NEAR(low, 0.8f, 1e-3f);
}

TEST_F(EffectsTest, PopInButtonPopsTenTimesAndRestsAtFullSize) {
    GameObject* button = nullptr;
    Scene([&] {
        button = &GameObject::Create("Button");
        button->AddComponent<AnimationFadeButtonControl>();
    });
    int pops = 0;
    float last = button->transform().localScale.x;
    // The loose tolerance is for a pop that has already started to grow from 0.7.
    EXPECT_NEAR(last, 0.7f, 0.01f);  // the scene's first frame may already have begun the first pop
    for (int frame = 0; frame < 9 * 60; ++frame) {
        harness.Step();
        const float now = button->transform().localScale.x;
        // A pop grows the button, so a drop of more than 0.1 within one frame can only be the jump
        // back from about 1 to 0.7.
        pops += now < last - 0.1f;  // back to 0.7 for the next pop
        last = now;
    }
    // Ten pops have nine jumps back between them. The first pop began before the loop and the last
    // one ends at full size without a jump.
    EXPECT_EQ(pops, 9);
    EXPECT_EQ(button->transform().localScale, (Vec3{1, 1, 1}));
}

TEST_F(EffectsTest, StarFieldWithOneChildTwinklesThatStarEveryStep) {
    Image* only = nullptr;
    AllStarsScript* field = nullptr;
    Scene([&] {
        Canvas& canvas = UiFactory::CreateCanvas("Canvas");
        GameObject& stars = UiFactory::Element("Stars", &canvas.gameObject()).gameObject();
        // The star starts fully transparent, so any brightness measured below comes from the
        // twinkling.
        only = &UiFactory::CreateImage("Star", &stars, "", Color::white().WithAlpha(0));
        field = &stars.AddComponent<AllStarsScript>();
        field->Container = &stars;
    });
    // The field must have collected its stars from the container by the end of the first frame.
    ASSERT_EQ(field->StarImage.size(), 1u);
    EXPECT_EQ(field->x, (std::array<int, 20>{}));
    float brightest = 0;
    for (int frame = 0; frame < 120; ++frame) {
        harness.Step();
        // The peak is kept because the alpha rises and falls, and its value in the last frame
        // would depend on where the twinkle happens to be.
        brightest = std::max(brightest, only->color.a);
    }
    EXPECT_GT(brightest, 0.9f);
    EXPECT_EQ(field->x, (std::array<int, 20>{}));
}

TEST_F(EffectsTest, PausedParticlesMoveOnceAndTheFinishMarkTurnsOnlyInMissions) {
    ParticleSystem* particles = nullptr;
    GameObject* mark = nullptr;
    GameManager* manager = nullptr;
    Scene([&] {
        manager = &GameObject::Create("GameManager").AddComponent<GameManager>();
        GameObject& effect = GameObject::Create("Effect");
        particles = &effect.AddComponent<ParticleSystem>();
        particles->loop = true;
        // Far longer than the test runs, so the looping time does not wrap to 0 between two
        // readings and spoil the difference.
        particles->duration = 100;
        effect.AddComponent<UnscaleParticaleScript>().Partical1 = particles;
        mark = &GameObject::Create("FinishMark");
        mark->AddComponent<AnimationFinishLineUI>().rotateSpeed = 90;
    });
    particles->Play();
    // At scale 0 only the script can move the particles. At scale 1 the system also runs by
    // itself, and a script that still added its own step would give 1 s instead of 0.5 s.
    for (float scale : {0.0f, 1.0f}) {
        SCOPED_TRACE(scale);
        Time::timeScale = scale;
        const float before = particles->time();
        harness.StepSeconds(0.5);
        EXPECT_NEAR(particles->time() - before, 0.5f, 0.02f);
    }
    // The time scale is 1 again after the loop above. Both modes use the same mark, so a
    // standstill in Endless is due to the mode and not to a mark that cannot turn.
    for (auto [mode, turned] :
         {std::pair{MetaData::GameMode::Endless, false}, {MetaData::GameMode::Mission, true}}) {
        manager->GameMode = mode;
        const float before = mark->transform().localEulerAngles.z;
        harness.StepSeconds(1);
        // At 90 degrees a second the mark turns about 90 in this second. The limit of 80 leaves
        // room for frame rounding and is still far from a standstill.
        EXPECT_EQ(mark->transform().localEulerAngles.z - before > 80, turned);
    }
}

}  // namespace
}  // namespace nuxa::test
