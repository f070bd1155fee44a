/*
 * Plays whole timelines of tweens, pauses and callbacks and checks positions, events and lifetime
 * at chosen times. A sequence is built by chained calls, then advanced by the tween manager as the
 * fixture steps frames; its parts do not run as tweens of their own. Checks use exact equality
 * where a part has finished and float tolerance while it is under way. Callbacks capture test
 * locals by reference, so those locals must outlive the stepping.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenFixture.h"
#include "engine/tween/TweenShortcuts.h"

namespace nuxa {
namespace {

using SequenceTest = TweenFixture;

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbackPlaceItemsInTime) {
    GameObject& a = Make("a");
    GameObject& b = Make("b");
    GameObject& c = Make("c");
    std::vector<std::string> events;
    auto seq = Sequence::Create();
    // Append places an item at the current end, Join beside the item appended last, and Insert at
    // an absolute time. The inserted move ends at 0.75, inside the timeline, so the total stays
    // 1.5.
    seq->Append(DOLocalMoveX(a.transform(), 4, 1)->SetEase(Ease::Linear))    // 0 .. 1
        ->Join(DOLocalMoveX(b.transform(), 4, 0.5f)->SetEase(Ease::Linear))  // 0 .. 0.5
        ->AppendInterval(0.5f)                                               // 1 .. 1.5
        ->AppendCallback([&] { events.push_back("callback@" + std::to_string(Time::time)); })
        ->Insert(0.25f, DOLocalMoveX(c.transform(), 4, 0.5f)->SetEase(Ease::Linear))  // 0.25 .. 0.75
        ->OnComplete([&] { events.push_back("complete@" + std::to_string(Time::time)); });
    EXPECT_FLOAT_EQ(seq->Duration(), 1.5f);
    EXPECT_EQ(Tweens::ActiveCount(), 1);  // its parts belong to it

    // At 0.5 s, a is half way, b has just ended, and c has run 0.25 of its 0.5 s.
    Seconds(0.5);
    EXPECT_FLOAT_EQ(a.transform().localPosition.x, 2);
    EXPECT_EQ(b.transform().localPosition.x, 4);
    EXPECT_FLOAT_EQ(c.transform().localPosition.x, 2);
    Seconds(0.75);
    EXPECT_EQ(a.transform().localPosition.x, 4);
    EXPECT_EQ(c.transform().localPosition.x, 4);
    EXPECT_TRUE(events.empty());
    // The callback sits at the very end of the timeline, so it falls due in the same frame as
    // completion and must run first.
    Seconds(0.25);
    EXPECT_EQ(events, (std::vector<std::string>{"callback@1.500000", "complete@1.500000"}));
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(SequenceTest, EachTweenStartsFromTheValueWhenReachedAndEveryLoopRewinds) {
    GameObject& o = Make("o");
    int completed = 0;
    auto seq = Sequence::Create();
    seq->Append(DOLocalMoveX(o.transform(), 8, 1)->SetEase(Ease::Linear))
        ->Append(DOLocalMoveX(o.transform(), 0, 1)->SetEase(Ease::Linear))
        ->SetLoops(2)
        ->OnComplete([&] { ++completed; });
    // Leg two reads its start when it is reached. Had it been read while building, when x was 0,
    // this leg would move from 0 to 0 and x would not be 4.
    Seconds(1.5);
    EXPECT_FLOAT_EQ(o.transform().localPosition.x, 4);  // the second leg started from 8
    o.transform().localPosition.x = 100;  // disturbed; the next loop starts from the first leg's start
    // Now 2.25 s in, a quarter through the first leg of loop two: 0 + 8 * 0.25 = 2. The start
    // stored in the first loop is used again, so the value 100 has no effect.
    Seconds(0.75);
    EXPECT_FLOAT_EQ(o.transform().localPosition.x, 2);
    // 4 s is two loops of 2 s; OnComplete fires once for the whole sequence, not per loop.
    Seconds(1.75);
    EXPECT_EQ(o.transform().localPosition.x, 0);
    EXPECT_EQ(completed, 1);
}

TEST_F(SequenceTest, CallbackTimelineLoopsTenTimesOrForever) {
    Swatch& star = Make("star").AddComponent<Swatch>();
    int blinks = 0;
    bool done = false;
    // The callbacks run long after this lambda returns. They may refer to star and blinks, which
    // belong to the test, but not to loops or seq, which are gone by then.
    auto blink = [&](int loops) {
        auto seq = Sequence::Create();
        seq->AppendCallback([&] { star.color = Color::black(); })
            ->AppendInterval(0.25f)
            ->AppendCallback([&] {
                star.color = Color::white();
                ++blinks;
            })
            ->AppendInterval(0.25f)
            ->SetLoops(loops)
            ->SetLink(star.gameObject());
        return seq;
    };
    auto ten = blink(10);
    ten->OnComplete([&] { done = true; });
    Seconds(0.125);
    EXPECT_EQ(star.color, Color::black());
    // At 4.875 s the tenth white flash (9 * 0.5 + 0.25 = 4.75 s) is past, but the closing interval
    // still holds back completion.
    Seconds(4.75);
    EXPECT_EQ(blinks, 10);
    EXPECT_FALSE(done);
    Seconds(0.125);  // 5 s: the last wait is over
    EXPECT_TRUE(done);

    blinks = 0;
    // With callbacks and intervals alone there is no tween target to watch, so SetLink is what
    // ties this endless timeline to the object.
    auto forever = blink(-1);
    Seconds(50);
    EXPECT_EQ(blinks, 100);
    EXPECT_TRUE(forever->IsActive());
    Destroy(&star.gameObject());  // linked: the timeline ends with the object, callbacks too
    Seconds(1);
    EXPECT_FALSE(forever->IsActive());
    EXPECT_EQ(blinks, 100);
}

TEST_F(SequenceTest, EndsWhenATweenedObjectIsDestroyed) {
    GameObject& lens = Make("lens");
    GameObject& flash = Make("flash");
    Ref<GameObject> flashRef(flash);
    int hidden = 0;
    auto seq = Sequence::Create();
    seq->Append(DOScale(lens.transform(), 60, 0.5f)->SetEase(Ease::Linear))
        ->AppendInterval(0.5f)
        ->AppendCallback([&] {
            ++hidden;
            flashRef->SetActive(false);
        });
    Seconds(0.25);
    // Destroyed half way through its scale, the target takes the whole sequence with it, without a
    // SetLink. The callback due at 1 s is dropped, though its own object is still alive.
    Destroy(&lens);
    Seconds(1);
    EXPECT_FALSE(seq->IsActive());
    EXPECT_EQ(hidden, 0);
    EXPECT_TRUE(flash.activeSelf());
}

TEST_F(SequenceTest, UnscaledTimelineRunsWhileTheGameIsFrozen) {
    GameObject& lens = Make("lens");
    GameObject& flash = Make("flash");
    auto seq = Sequence::Create();
    // Grow until 0.5 s, hold until 1, shrink until 1.5, hold until 2, then hide. SetUpdate(true)
    // on the sequence puts its parts on real time too.
    seq->Append(DOScale(lens.transform(), 60, 0.5f))
        ->AppendInterval(0.5f)
        ->Append(DOScale(lens.transform(), 0, 0.5f))
        ->AppendInterval(0.5f)
        ->AppendCallback([&] { flash.SetActive(false); })
        ->SetUpdate(true)
        ->SetEase(Ease::Linear);
    Time::timeScale = 0;
    Seconds(0.25);
    // The Linear ease set on the sequence does not replace the default OutQuad of its tweens: at
    // half time that gives 0.75, so 1 + 59 * 0.75 = 45.25.
    EXPECT_FLOAT_EQ(lens.transform().localScale.x, 1 + 59 * Easing::Evaluate(Ease::OutQuad, 0.5f));
    Seconds(1.6875);
    EXPECT_TRUE(flash.activeSelf());
    Seconds(0.0625);  // 2 s of real time
    EXPECT_EQ(lens.transform().localScale.x, 0);
    EXPECT_FALSE(flash.activeSelf());
}

TEST_F(SequenceTest, PausePlayAndRestartTheWholeTimeline) {
    GameObject& o = Make("o", {0, 5, 0});
    auto seq = Sequence::Create();
    seq->Append(DOLocalMoveY(o.transform(), 25, 1)->SetEase(Ease::Linear))
        ->Append(DOLocalMoveY(o.transform(), 5, 1)->SetEase(Ease::Linear))
        ->SetLoops(-1);
    Seconds(0.5);
    seq->Pause();
    // Paused time is not caught up later: after Play the timeline goes on from 0.5 s, and one more
    // second brings it to 1.5.
    Seconds(2);
    EXPECT_FLOAT_EQ(o.transform().localPosition.y, 15);
    seq->Play();
    Seconds(1);
    EXPECT_FLOAT_EQ(o.transform().localPosition.y, 15);  // half way down
    // Restart writes the start value at once, before any frame is stepped.
    seq->Restart();
    EXPECT_EQ(o.transform().localPosition.y, 5);
    Seconds(0.25);
    EXPECT_FLOAT_EQ(o.transform().localPosition.y, 10);
    // Kill leaves the object where it is, neither rewound nor moved to the end.
    seq->Kill();
    Seconds(1);
    EXPECT_FLOAT_EQ(o.transform().localPosition.y, 10);
}

TEST_F(SequenceTest, CallbacksMayKillTheirOwnSequenceAndMakeNewTweens) {
    GameObject& o = Make("o");
    std::shared_ptr<Sequence> seq = Sequence::Create();
    std::shared_ptr<Tween> next;
    int after = 0;
    // Both callbacks are due at time 0. After the first kills the sequence the second must be
    // skipped, even in the same frame, while the tween made inside the callback is independent and
    // runs to its end.
    seq->AppendCallback([&] {
           next = DOLocalMoveX(o.transform(), 1, 0.25f);
           seq->Kill();
       })
        ->AppendCallback([&] { ++after; });
    Seconds(0.5);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(seq->IsActive());
    ASSERT_TRUE(next);
    EXPECT_EQ(o.transform().localPosition.x, 1);
}

}  // namespace
}  // namespace nuxa
