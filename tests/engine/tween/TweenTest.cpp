/*
 * Checks single tweens: when they start, which value they start from, how they loop, pause,
 * restart and end, and what the shortcut functions animate. A shortcut call registers a tween,
 * chained setters adjust it before its first frame, and stepping the fixture lets the manager
 * advance it. A tween reads its start value when it begins to move, which several tests prove by
 * changing the object in between. Finished values are compared exactly, values on the way with a
 * float tolerance. Frames last 1/120 s, and expected positions follow from that.
 */
#include <gtest/gtest.h>

#include "engine/tween/TweenFixture.h"
#include "engine/tween/TweenShortcuts.h"

namespace nuxa {
namespace {

using TweenTest = TweenFixture;

TEST_F(TweenTest, StartsNextFrameFromTheValueThenAndEndsExactly) {
    GameObject& o = Make("o");
    int completed = 0;
    auto t = DOMoveX(o.transform(), 10, 1)->SetEase(Ease::Linear)->OnComplete([&] { ++completed; });
    o.transform().localPosition.x = 2;  // moved after the tween was made, before it starts
    // The first step already advances by one tick, from x = 2 over a distance of 8, which gives 2
    // + 8/120.
    h.Step();
    EXPECT_FLOAT_EQ(o.transform().position().x, 2 + 8.0f / 120);
    // 104 more ticks make 105 of 120: 2 + 8 * 105 / 120 = 9. The 15 ticks after that complete the
    // second.
    Seconds(104.0 / 120);
    EXPECT_FLOAT_EQ(o.transform().position().x, 9);
    EXPECT_TRUE(t->IsActive());
    Seconds(0.125);
    EXPECT_EQ(o.transform().position().x, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t->IsActive());
    // More frames must not fire the completion again, and the finished tween has to be gone from
    // the manager.
    Seconds(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, MadeDuringAFrameWaitsForTheNextAndDefaultsToOutQuad) {
    struct Mover : Component {
        std::shared_ptr<Tween> tween;
        void Update() override {
            // The fixture loads its scene without stepping, so the count starts at 0 and this runs
            // in the second of the two frames stepped below.
            if (Time::frameCount == 2) tween = DOLocalMove(transform(), {4, 0, 0}, 0.5f);
        }
    };
    GameObject& o = Make("o");
    auto& mover = o.AddComponent<Mover>();
    h.StepFrames(2);  // the second frame's Update makes the tween; it must not move in that frame
    ASSERT_TRUE(mover.tween);
    EXPECT_EQ(o.transform().localPosition.x, 0);
    // 30 frames after the one that made it, the tween is exactly half way. Had it moved in its
    // first frame it would be a tick further on and miss the value 3.
    Seconds(0.25);  // half way: out-quad gives 0.75
    EXPECT_FLOAT_EQ(o.transform().localPosition.x, 3);
    Seconds(0.25);
    EXPECT_EQ(o.transform().localPosition.x, 4);
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeButNotUnscaledTweens) {
    GameObject& game = Make("game");
    GameObject& real = Make("real");
    DOScale(game.transform(), 3, 1)->SetEase(Ease::Linear);
    DOScale(real.transform(), 3, 1)->SetEase(Ease::Linear)->SetUpdate(true);
    Time::timeScale = 0;
    // Just the unscaled tween advances: half of the way from 1 to 3 is 2.
    Seconds(0.5);
    EXPECT_EQ(game.transform().localScale, Vec3(1, 1, 1));
    EXPECT_FLOAT_EQ(real.transform().localScale.x, 2);
    Time::timeScale = 1;
    // The game tween now gets its first half second, as the frozen time does not count, while the
    // other one completes.
    Seconds(0.5);
    EXPECT_FLOAT_EQ(game.transform().localScale.x, 2);
    EXPECT_EQ(real.transform().localScale, Vec3(3, 3, 3));
}

TEST_F(TweenTest, EndsWithoutTouchingADestroyedTarget) {
    GameObject& o = Make("o");
    Swatch& swatch = Make("s").AddComponent<Swatch>();
    int completed = 0, updates = 0;
    auto move = DOMove(o.transform(), {5, 5, 0}, 1)->OnComplete([&] { ++completed; });
    auto fade = DOFade(swatch, 0, 1)->OnUpdate([&] { ++updates; });
    Seconds(0.25);
    // Taken before the destruction, so an update in that very frame would be noticed too.
    const int updatesBefore = updates;
    Destroy(&o);
    // Here the component alone is destroyed and its object stays, so the fade must watch the
    // component it writes to, not the game object.
    Destroy(swatch.gameObject().GetComponent<Swatch>());
    h.Step();  // the objects are freed at the end of this frame; the tweens end before touching them
    // Runs past the full length of both tweens: ending through a lost target is not completion and
    // must not call OnComplete.
    Seconds(1);
    EXPECT_FALSE(move->IsActive());
    EXPECT_FALSE(fade->IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, LoopsRestartYoyoAndForever) {
    GameObject& restart = Make("restart");
    GameObject& yoyo = Make("yoyo");
    GameObject& forever = Make("forever");
    int steps = 0, completed = 0;
    DOLocalMoveX(restart.transform(), 4, 0.5f)
        ->SetEase(Ease::Linear)
        ->SetLoops(3)
        ->OnStepComplete([&] { ++steps; })
        ->OnComplete([&] { ++completed; });
    DOLocalMoveX(yoyo.transform(), 4, 0.5f)->SetEase(Ease::Linear)->SetLoops(2, LoopType::Yoyo);
    auto endless = DOLocalMoveX(forever.transform(), 4, 0.5f)->SetEase(Ease::Linear)->SetLoops(-1);

    // One cycle takes 0.5 s. At this point both loop types read 2, so the direction shows in the
    // next check: at 0.875 s a cycle is three quarters done, which gives 3 for restart and 4 - 3 =
    // 1 for yoyo.
    Seconds(0.75);  // half way through the second cycle
    EXPECT_FLOAT_EQ(restart.transform().localPosition.x, 2);
    EXPECT_FLOAT_EQ(yoyo.transform().localPosition.x, 2);
    EXPECT_EQ(steps, 1);
    Seconds(0.125);
    EXPECT_FLOAT_EQ(restart.transform().localPosition.x, 3);  // going up again
    EXPECT_FLOAT_EQ(yoyo.transform().localPosition.x, 1);     // coming back
    // 1.5 s in: three restart cycles end on the target, while two yoyo cycles ended at 1 s back on
    // the start value. The step callback fires for the last cycle as well, hence 3.
    Seconds(0.625);
    EXPECT_EQ(restart.transform().localPosition.x, 4);
    EXPECT_EQ(yoyo.transform().localPosition.x, 0);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completed, 1);

    // 11.75 s is 23.5 cycles, so the endless tween is half way again, and Kill must freeze it
    // there.
    Seconds(10.25);
    EXPECT_TRUE(endless->IsActive());
    EXPECT_FLOAT_EQ(forever.transform().localPosition.x, 2);
    endless->Kill();
    Seconds(0.25);
    EXPECT_FLOAT_EQ(forever.transform().localPosition.x, 2);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, PausePlayRestartDelayAndKill) {
    GameObject& o = Make("o");
    auto t = DOLocalMoveY(o.transform(), 8, 1)->SetEase(Ease::Linear)->SetDelay(0.5f);
    o.transform().localPosition.y = 4;  // the start is read when the delay ends
    Seconds(0.25);
    o.transform().localPosition.y = 0;
    // 0.75 s in, less the 0.5 s delay, leaves a quarter of the move: 0 + 8 * 0.25 = 2. Had the
    // start been read while y was 4, the result would be 5.
    Seconds(0.5);
    EXPECT_FLOAT_EQ(o.transform().localPosition.y, 2);
    t->Pause();
    // A paused tween stays active but does not advance, so the 0.25 s after Play bring it to half
    // way, y = 4.
    Seconds(1);
    EXPECT_FLOAT_EQ(o.transform().localPosition.y, 2);
    EXPECT_TRUE(t->IsActive());
    t->Play();
    Seconds(0.25);
    EXPECT_FLOAT_EQ(o.transform().localPosition.y, 4);
    t->Restart();  // back to the start value, delay again
    EXPECT_EQ(o.transform().localPosition.y, 0);
    // The delay counts again after a restart: 0.5 s of waiting plus a quarter of the move gives 2
    // once more.
    Seconds(0.75);
    EXPECT_FLOAT_EQ(o.transform().localPosition.y, 2);

    int completed = 0;
    t->OnComplete([&] { ++completed; });
    // A plain Kill stops on the spot and skips OnComplete, even though the callback was attached
    // just before.
    t->Kill();
    Seconds(1);
    EXPECT_FLOAT_EQ(o.transform().localPosition.y, 2);
    EXPECT_EQ(completed, 0);
    t->Restart();  // a discarded tween stays discarded
    Seconds(1);
    EXPECT_FLOAT_EQ(o.transform().localPosition.y, 2);

    auto k = DOLocalMoveY(o.transform(), 9, 1)->OnComplete([&] { ++completed; });
    // Passing true finishes the tween first: the end value is written and OnComplete runs inside
    // the call, with no frame stepped.
    k->Kill(true);
    EXPECT_EQ(o.transform().localPosition.y, 9);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, ColourAlphaAndFillShortcutsWorkOnAnyComponentWithThoseMembers) {
    Swatch& tint = Make("tint").AddComponent<Swatch>();
    Swatch& fade = Make("fade").AddComponent<Swatch>();
    tint.color = Color(1, 0, 0, 1);
    fade.color = Color(0.25f, 0.5f, 0.75f, 1);
    DOColor(tint, Color(0, 0, 1, 0.5f), 1)->SetEase(Ease::Linear);
    // Two tweens run on one component side by side, which works because fade writes the alpha and
    // fill writes the amount.
    DOFade(fade, 0, 0.5f)->SetEase(Ease::Linear);
    DOFillAmount(fade, 1, 1)->SetEase(Ease::Linear);
    // A quarter of the way, tint alpha is 1 - 0.5 * 0.25 = 0.875. The fade lasts just 0.5 s, so it
    // is already half done.
    Seconds(0.25);
    EXPECT_FLOAT_EQ(tint.color.r, 0.75f);
    EXPECT_FLOAT_EQ(tint.color.b, 0.25f);
    EXPECT_FLOAT_EQ(tint.color.a, 0.875f);
    EXPECT_FLOAT_EQ(fade.color.a, 0.5f);
    EXPECT_FLOAT_EQ(fade.fillAmount, 0.25f);
    Seconds(0.75);
    EXPECT_EQ(tint.color, Color(0, 0, 1, 0.5f));
    EXPECT_EQ(fade.color, Color(0.25f, 0.5f, 0.75f, 0));  // alpha alone
    EXPECT_EQ(fade.fillAmount, 1);
}

TEST_F(TweenTest, RotationTurnsTheShortWayAndRelativeMovesAddToTheStart) {
    GameObject& o = Make("o");
    // From 350 to 30 the short way is +40, so the tween runs to 390 and passes 370 half way. The
    // angle is not wrapped back below 360; plain interpolation would go down by 320 and read 190
    // here.
    o.transform().localEulerAngles.z = 350;
    DORotate(o.transform(), {0, 0, 30}, 1)->SetEase(Ease::Linear);
    GameObject& r = Make("r", {1, 1, 0});
    // As a relative move the vector is an offset: the end is (1, 1, 0) + (0, 2, 0) = (1, 3, 0), so
    // y is 2 half way.
    DOLocalMove(r.transform(), {0, 2, 0}, 1)->SetRelative()->SetEase(Ease::Linear);
    Seconds(0.5);
    EXPECT_NEAR(o.transform().eulerAngles().z, 370, 1e-3);  // via 360, not back through 180
    EXPECT_FLOAT_EQ(r.transform().localPosition.y, 2);
    Seconds(0.5);
    EXPECT_NEAR(o.transform().eulerAngles().z, 390, 1e-3);
    EXPECT_EQ(r.transform().localPosition, Vec3(1, 3, 0));
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatObjectsTweens) {
    GameObject& a = Make("a");
    GameObject& b = Make("b");
    auto ta = DOLocalMoveX(a.transform(), 1, 1);
    auto tb = DOLocalMoveX(b.transform(), 1, 1);
    // The transform passed to the shortcut is the key, and the result is the number of tweens
    // ended. No frame has run yet, so a keeps its x of 0.
    EXPECT_EQ(Tweens::Kill(a.transform()), 1);
    Seconds(1);
    EXPECT_EQ(a.transform().localPosition.x, 0);
    EXPECT_EQ(b.transform().localPosition.x, 1);
}

}  // namespace
}  // namespace nuxa
