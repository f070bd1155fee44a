#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace nuxa {
namespace {

struct Counter : Component {
    int fixed = 0, updates = 0;
    std::vector<float> deltas;
    void FixedUpdate() override { ++fixed; }
    void Update() override {
        ++updates;
        deltas.push_back(Time::deltaTime);
    }
};

Counter& MakeCounter(Harness& h) {
    Counter* counter = nullptr;
    h.LoadScene("S", [&](Scene&) { counter = &GameObject::Create("c").AddComponent<Counter>(); });
    return *counter;
}

TEST(EngineTick, EveryDisplayRateRunsTheSameTicksWithOneDeltaTime) {
    for (int hz : {30, 60, 90, 120, 144, 240}) {
        SCOPED_TRACE(std::to_string(hz) + " Hz");
        Harness h(1.0 / hz);
        Counter& c = MakeCounter(h);
        h.StepFrames(3 * hz);  // three seconds
        EXPECT_EQ(h.GetEngine().Ticks(), 360);
        EXPECT_EQ(h.GetEngine().Frames(), 3 * hz);
        EXPECT_EQ(c.updates, 360);
        for (float dt : c.deltas) ASSERT_FLOAT_EQ(dt, 1.0f / 120);
        EXPECT_DOUBLE_EQ(Time::unscaledTimeExact, 3.0);
    }
}

TEST(EngineTick, TheFixedStepIsTheTickPacedByTheTimeScale) {
    // The fixed step used to be 0.02 s of scaled time, as many a frame as it allowed: it is now
    // one tick of scaled time, so FixedUpdate and the contacts run once a tick at time scale 1,
    // every other tick at 0.5, never at 0, and a few times a tick above 1 (at most 5).
    struct Case {
        float scale;
        int fixedIn120Ticks;
    };
    for (const Case c : {Case{1, 120}, Case{0.5f, 60}, Case{0, 0}, Case{3, 360}, Case{8, 600}}) {
        SCOPED_TRACE(c.scale);
        Harness h(Time::kTickSeconds);
        Counter& counter = MakeCounter(h);
        Time::timeScale = c.scale;
        h.StepFrames(120);
        EXPECT_EQ(counter.fixed, c.fixedIn120Ticks);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 1.0f / 120);
        Time::timeScale = 1;
    }
}

TEST(EngineTick, ALongFrameCatchesUpAtMostATenthOfASecond) {
    // What the 0.1 s clamp of deltaTime (five 0.02 s steps) allowed, twelve ticks now: after a
    // stall the game goes on from where it was instead of racing through the lost time.
    Harness h(Time::kTickSeconds);
    Counter& c = MakeCounter(h);
    h.GetEngine().Step(2.0);
    EXPECT_EQ(h.GetEngine().Ticks(), 12);
    EXPECT_EQ(c.updates, 12);
    h.GetEngine().Step(1.0 / 240);  // half a tick: nothing to simulate yet
    EXPECT_EQ(h.GetEngine().Ticks(), 12);
    h.GetEngine().Step(1.0 / 240);
    EXPECT_EQ(h.GetEngine().Ticks(), 13);
}

TEST(EngineTick, InputLandsInTheTickThatCoversItsTime) {
    // Tick n spans [(n - 1) / 120, n / 120): 1.5 s is the start of tick 181.
    struct Case {
        double seconds;
        int64_t tick;
    };
    for (const Case c :
         {Case{-1, 1}, Case{0, 1}, Case{0.008, 1}, Case{1.0 / 120, 2}, Case{1.5, 181}, Case{2.1, 253}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Time::TickAt(c.seconds), c.tick);
    }
    for (int hz : {60, 144}) {
        SCOPED_TRACE(hz);
        Harness h(1.0 / hz);
        int64_t pressedAt = 0;
        struct Watch : Component {
            int64_t* at = nullptr;
            void Update() override {
                if (Input::GetMouseButtonDown(0)) *at = Time::frameCount;
            }
        };
        h.GetEngine().AddSystem<InputSystem>();
        h.LoadScene("S", [&](Scene&) { GameObject::Create("w").AddComponent<Watch>().at = &pressedAt; });
        InputEvent down;
        down.time = 1.5;
        Input::Push(down);
        h.StepSeconds(2);
        EXPECT_EQ(pressedAt, 181);
    }
}

}  // namespace
}  // namespace nuxa
