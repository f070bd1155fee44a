// The star's movement and its two control schemes, through the real scene and input path.
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/play/RoundFixture.h"
#include "game/play/RoundHud.h"
#include "game/play/screens/GenericUIScript.h"
#include "game/play/screens/RoundScreens.h"
#include "game/storage/ScurityCore.h"

namespace nuxa::test {
namespace {

// Keeps the spawner out of the way, so that only presses and swipes change the heading. Heading()
// is compared by its sign: above zero the star goes right, below zero left.
class MovementTest : public RoundTest {
protected:
    // An Endless round with nothing spawning, started by one tap (the star heads right).
    void StartClear() {
        // The order matters: the scene has to be loaded before there is a spawner to clear, and
        // the tap comes last so that the round starts on an empty field.
        StartEndless();
        ClearField();
        Tap();
        ASSERT_TRUE(IngameManagers::IsStartGame());
    }
    float Heading() { return Star().Direction.x; }
    // The round takes its scheme from the store when it starts, so this has to be called before
    // StartEndless(); a round already loaded is not what it is for.
    void UseSlide() { GameManager::Scurity.Writing(MetaData::ConstVariable::FilesSetting::Control, "1"); }
    void Swipe(Vec2 from, Vec2 to) {
        input->Swipe(from, to);
        Settle();
    }
};

TEST_F(MovementTest, ClimbsAtFortyFiveDegreesAtTheRoundsSpeedLikeTheView) {
    StartClear();
    for (float speed : {1.0f, 1.5f, 3.0f}) {
        SCOPED_TRACE(speed);
        Round().State->Speed = speed;
        // The heading carries over from one speed to the next: each speed ends going left, so the
        // following one needs a press to go right again.
        for (bool right : {true, false}) {
            if ((Heading() > 0) != right) Tap();
            // Both positions are read after the tap, because Tap() steps frames of its own and the
            // star moves during them.
            const Vec3 star = StarAt();
            const Vec3 view = Round().transform().position();
            harness.StepFrames(60);
            const Vec3 moved = StarAt() - star;
            // Equal shares of x and y make the 45 degrees. At speed 1.5 the 60 frames must add
            // 4.05 to y, and 4.05 or -4.05 to x.
            EXPECT_NEAR(moved.y, 2.7f * speed, 2e-3f);
            EXPECT_NEAR(moved.x, (right ? 2.7f : -2.7f) * speed, 2e-3f);
            EXPECT_NEAR((Round().transform().position() - view).y, moved.y, 2e-3f);
        }
    }
}

TEST_F(MovementTest, StaysOnItsPadUntilTheFirstAcceptedPress) {
    StartEndless();
    const Vec3 start = StarAt();
    harness.StepFrames(90);
    // Compared exactly, without a tolerance: the star may not drift at all while it waits.
    EXPECT_EQ(StarAt(), start);
    EXPECT_FALSE(IngameManagers::IsStartGame());
    EXPECT_FALSE(Round().Hud->PuaseButton->interactable);
    Tap();
    EXPECT_TRUE(IngameManagers::IsStartGame());
    EXPECT_TRUE(Round().Hud->PuaseButton->interactable);
    EXPECT_GT(Heading(), 0);
}

TEST_F(MovementTest, TouchFlipsOnEveryPressButNotOverButtonsOrPanels) {
    StartEndless();
    ClearField();
    const Vec2 pause = Round().Hud->PuaseButton->GetComponent<RectTransform>()->ScreenRect().center();
    Tap(pause);
    EXPECT_FALSE(IngameManagers::IsStartGame()) << "a press on the pause button started the round";
    EXPECT_GT(Heading(), 0);

    std::vector<float> headings;
    // The first press only starts the round and keeps the star going right; the second and third
    // flip it, which gives the signs +, -, +.
    for (int i = 0; i < 3; ++i) {
        Tap();
        headings.push_back(Heading());
    }
    EXPECT_GT(headings[0], 0);
    EXPECT_LT(headings[1], 0);
    EXPECT_GT(headings[2], 0);

    // Setting the flag by hand stands for an open panel. The star heads right at this point, so a
    // press that got through would show as a negative heading.
    Round().UIEnabled = true;
    Tap();
    EXPECT_GT(Heading(), 0) << "a press steered the star while an overlay panel was up";
    Round().UIEnabled = false;
    Tap(pause);
    EXPECT_GT(Heading(), 0);
    // The press opened the pause screen; back in play, a press steers again.
    ASSERT_TRUE(Round().Screens->PauseUI->gameObject().activeSelf());
    ASSERT_TRUE(input->Click("PauseUI/ContinueButton"));
    Settle();
    Tap();
    EXPECT_LT(Heading(), 0);
}

TEST_F(MovementTest, SlideTakesSidewaysSwipesLongerThanTheDeadZoneOncePerPress) {
    UseSlide();
    StartEndless();
    ClearField();
    ASSERT_EQ(Round().Control, MetaData::ControlType::Slide);
    const Vec2 at = PlayPoint();
    struct Case {
        const char* what;
        Vec2 travel;
        bool started;
        float heading;  // sign after the swipe
    };
    // The rows share one round and build on each other, so their order counts. The upward swipe
    // expects -1 only because the row before it turned the star left, and the first three expect
    // no start because nothing has been accepted yet.
    const Case cases[] = {
        {"5 pixels is inside the dead zone", {-5, 0}, false, 1},
        {"equal travel both ways counts as vertical", {-40, 40}, false, 1},
        {"a tap is no swipe", {0, 0}, false, 1},
        {"6 pixels to the right starts the round", {6, 0}, true, 1},
        {"6 pixels to the left flips", {-6, 0}, true, -1},
        {"mostly upwards does not flip", {30, 60}, true, -1},
        {"a long swipe right flips back", {180, 20}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Swipe(at, at + c.travel);
        EXPECT_EQ(IngameManagers::IsStartGame(), c.started);
        EXPECT_EQ(Heading() > 0, c.heading > 0);
    }
    // One press, one swipe: going on to the left after a swipe to the right changes nothing.
    input->Press(at);
    // These 40 pixels use up the press. The star already heads right, so only the move 100 pixels
    // back to the left could change the sign, if it were taken as a second swipe.
    input->MoveTo(at + Vec2{40, 0});
    input->MoveTo(at + Vec2{-60, 0});
    input->Release(at + Vec2{-60, 0});
    Settle();
    EXPECT_GT(Heading(), 0);
}

TEST_F(MovementTest, ControlToggleWritesTheStoreAndTheNextRoundStartsWithIt) {
    StartEndless();
    ASSERT_EQ(Round().Control, MetaData::ControlType::Touch);
    const Vec2 toggle = Round().Hud->TouchSlideButton->GetComponent<RectTransform>()->ScreenRect().center();
    Tap(toggle);
    EXPECT_EQ(Round().Control, MetaData::ControlType::Slide);
    EXPECT_EQ(GameManager::Scurity.Reading(MetaData::ConstVariable::FilesSetting::Control), "1");
    EXPECT_FALSE(IngameManagers::IsStartGame());
    // Loads the scene again, so Round() is now a new object and its scheme can only have come from
    // the store.
    StartEndless();
    EXPECT_EQ(Round().Control, MetaData::ControlType::Slide);
}

}  // namespace
}  // namespace nuxa::test
