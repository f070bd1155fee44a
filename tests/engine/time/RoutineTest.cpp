/*
 * Drives coroutines and timed invokes through a headless engine and checks the exact frame in
 * which they run. A fixture loads a scene with one host object and takes one step, so test bodies
 * begin in frame 1 at 1/120 s. From there a test starts work on the host, steps a known number of
 * frames and compares counters or frame numbers that its lambdas captured by reference. Those
 * locals have to outlive the steps that resume the routines. The time scale is global state, so
 * its value matters for the steps that follow a change.
 */
#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/core/Component.h"
#include "engine/platform/Log.h"

namespace nuxa {
namespace {

struct Host : Component {};

struct Fixture {
    Harness h{Time::kTickSeconds};  // a step is one tick
    Host* host = nullptr;
    // The scene owns the host; this struct just keeps a pointer to it, which must not be used once
    // a test has destroyed the object and stepped on.
    Fixture() {
        h.LoadScene("S", [this](Scene& s) { host = &s.CreateObject("host").AddComponent<Host>(); });
        h.Step();
    }
};

// The callbacks are taken by value because a coroutine copies its parameters into its own frame;
// references to the temporaries passed in would dangle after the first suspension.
Routine WaitThen(std::function<void()> before, float seconds, bool realtime, std::function<void()> after) {
    before();
    if (realtime) {
        co_await WaitForSecondsRealtime{seconds};
    } else {
        co_await WaitForSeconds{seconds};
    }
    after();
}

TEST(RoutineTest, WaitsResumeAfterExactFrameCounts) {
    // 0.5 s must be 60 ticks, not 61 (no float drift).
    for (bool realtime : {false, true}) {
        SCOPED_TRACE(realtime ? "realtime" : "game time");
        Fixture f;
        // Starting from -1 makes a routine that fails to resume show up as a difference of -2
        // rather than as a plausible count.
        int64_t began = -1, resumed = -1;
        f.host->StartCoroutine(
            WaitThen([&] { began = Time::frameCount; }, 0.5f, realtime, [&] { resumed = Time::frameCount; }));
        EXPECT_EQ(began, 1);  // ran at once up to its first wait
        // 80 frames leave room beyond the 60 expected (0.5 s * 120), so a late resume is reported
        // with its actual frame difference.
        f.h.StepFrames(80);
        EXPECT_EQ(resumed - began, 60);
    }
}

TEST(RoutineTest, TimeScaleZeroFreezesGameTimeButNotRealTime) {
    Fixture f;
    bool scaledDone = false, realDone = false;
    int invoked = 0;
    // In ticks the waits are 48 (0.4 s) and the invoke 24 (0.2 s), all well inside the 120 ticks
    // stepped while frozen.
    f.host->StartCoroutine(WaitThen([] {}, 0.4f, false, [&] { scaledDone = true; }));
    f.host->StartCoroutine(WaitThen([] {}, 0.4f, true, [&] { realDone = true; }));
    f.host->Invoke([&] { ++invoked; }, 0.2f);
    Time::timeScale = 0;
    const float frozenAt = Time::time;
    f.h.StepSeconds(1.0);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(scaledDone);
    EXPECT_EQ(invoked, 0);
    EXPECT_FLOAT_EQ(Time::time, frozenAt);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0);
    EXPECT_GT(Time::unscaledDeltaTime, 0);
    // The frozen second must not count towards the scaled waits. They still need their full 48 and
    // 24 ticks, and 0.45 s gives 54.
    Time::timeScale = 1;
    f.h.StepSeconds(0.45);
    EXPECT_TRUE(scaledDone);
    EXPECT_EQ(invoked, 1);
}

TEST(RoutineTest, RoutinesAndInvokesEndWithTheirObject) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> end;
    };
    const Case cases[] = {
        {"hidden", [](GameObject& o) { o.SetActive(false); }},
        {"destroyed", [](GameObject& o) { Destroy(&o); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        int ticks = 0, invokes = 0;
        // The captures live in the lambda object, not in the coroutine frame, so the lambda needs
        // a name and must outlive the routine. Calling a temporary lambda here would leave the
        // resumed loop with dangling captures.
        auto loop = [&]() -> Routine {
            for (;;) {
                ++ticks;
                co_await NextFrame{};
            }
        };
        f.host->StartCoroutine(loop());
        // A period of 0.05 s is 6 ticks, so the 10 frames stepped after the object ends would hold
        // at least one more call if the invoke had survived.
        f.host->InvokeRepeating([&] { ++invokes; }, 0, 0.05f);
        f.h.StepFrames(3);
        const int ticksBefore = ticks, invokesBefore = invokes;
        c.end(f.host->gameObject());
        f.h.StepFrames(10);
        EXPECT_EQ(ticks, ticksBefore);
        EXPECT_EQ(invokes, invokesBefore);
        // Just the hidden case may go on using the host; in the other one the object is gone by
        // now.
        if (std::string(c.name) == "hidden") {
            f.host->gameObject().SetActive(true);  // an ended routine never comes back
            f.h.StepFrames(3);
            EXPECT_EQ(ticks, ticksBefore);
        }
    }
}

TEST(RoutineTest, DisablingTheComponentAloneKeepsItsRoutines) {
    Fixture f;
    int ticks = 0;
    auto loop = [&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    };
    f.host->StartCoroutine(loop());
    // Disabling the component differs from deactivating its object, which ends the routines.
    f.host->SetEnabled(false);
    f.h.StepFrames(3);
    // One pass runs inside StartCoroutine, up to the first wait, and one more in each of the 3
    // frames.
    EXPECT_EQ(ticks, 4);
}

TEST(RoutineTest, InvokeRepeatingFiresAtOnceThenEveryPeriod) {
    Fixture f;
    std::vector<int64_t> frames;
    // 0.25 s is 30 ticks. Periods count from the time of the call, not from the first firing in
    // frame 2, which is why the second call comes in frame 31 and not 32. The name is the key that
    // IsInvoking and CancelInvoke look up.
    f.host->InvokeRepeating([&] { frames.push_back(Time::frameCount); }, 0, 0.25f, "tick");
    // Made between ticks 1 and 2 at time 1/120: due at once, then at 31/120 and 61/120 (tick n
    // ends at n / 120).
    f.h.StepFrames(61);  // ticks 2..62
    EXPECT_EQ(frames, (std::vector<int64_t>{2, 31, 61}));
    EXPECT_TRUE(f.host->IsInvoking("tick"));
    f.host->CancelInvoke("tick");
    EXPECT_FALSE(f.host->IsInvoking("tick"));
    f.h.StepFrames(20);
    EXPECT_EQ(frames.size(), 3u);
}

TEST(RoutineTest, NestedRoutinesUntilEndOfFrameAndStop) {
    Fixture f;
    std::vector<std::string> steps;
    bool gate = false;
    auto inner = [&]() -> Routine {
        steps.push_back("inner" + std::to_string(Time::frameCount));
        co_await NextFrame{};
        steps.push_back("inner-end" + std::to_string(Time::frameCount));
    };
    auto outer = [&]() -> Routine {
        // Awaiting a routine runs it at once, in frame 1, and the outer one goes on in the same
        // frame in which the inner one finishes, frame 2.
        co_await inner();
        steps.push_back("outer" + std::to_string(Time::frameCount));
        co_await WaitUntil{[&] { return gate; }};
        steps.push_back("gate" + std::to_string(Time::frameCount));
        co_await EndOfFrame{};
        steps.push_back("eof" + std::to_string(Time::frameCount));
    };
    f.host->StartCoroutine(outer());
    // This ends in frame 4 with the gate still shut. The condition is tested again in frame 5, and
    // EndOfFrame then resumes within that same frame, hence "gate5" and "eof5".
    f.h.StepFrames(3);
    gate = true;
    f.h.Step();
    EXPECT_EQ(steps, (std::vector<std::string>{"inner1", "inner-end2", "outer2", "gate5", "eof5"}));

    int ticks = 0;
    auto loop = [&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    };
    RoutineId id = f.host->StartCoroutine(loop());
    // Stopped before any step, the loop keeps the single pass it made inside StartCoroutine.
    f.host->StopCoroutine(id);
    f.h.StepFrames(3);
    EXPECT_EQ(ticks, 1);
}

TEST(RoutineTest, AnExceptionEndsTheRoutineAndIsLogged) {
    Fixture f;
    LogCapture log;
    auto failing = [&]() -> Routine {
        // Waiting first makes the throw happen while the engine resumes the routine during a step,
        // not inside the StartCoroutine call. The second step shows that the engine keeps running
        // afterwards.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    f.host->StartCoroutine(failing());
    f.h.StepFrames(2);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ(f.h.GetEngine().Routines().RunningCount(), 0);
}

}  // namespace
}  // namespace nuxa
