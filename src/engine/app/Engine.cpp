/*
 * Turns uneven real time into whole simulation ticks. Step adds the paced time to accumulator,
 * spends it tick by tick and leaves the remainder for the next displayed frame. Tick writes the
 * shared Time clocks first, then calls systems, scenes and scheduler in a fixed order, so
 * everything within one tick sees the same time.
 */
#include "engine/app/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/app/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/time/Time.h"

namespace nuxa {

Engine::Engine(uint32_t seed) {
    assert(!current && "only one Engine at a time: destroy the previous one first");
    current = this;
    Time::Reset();
    Random::InitState(seed);
}

Engine::~Engine() {
    // Objects go first: their OnDestroy may still reach systems and the scheduler.
    scenes.DestroyAll();
    // Cleared while current is still set, so a system's destructor can call Current().
    systems.clear();
    if (current == this) current = nullptr;
}

Engine& Engine::Current() {
    assert(current && "no Engine is running: make one (Engine engine;) before creating objects");
    return *current;
}

void Engine::SetPace(double value) {
    // std::clamp would let NaN through, and it would then spread into accumulator.
    pace = std::isnan(value) ? 1.0 : std::clamp(value, 0.05, 1.0);
}

void Engine::Step(double realDt) {
    ++frames;
    // Written as a negation so that NaN counts as no time, like zero and negative values.
    if (!(realDt > 0)) realDt = 0;
    realDt *= pace;
    accumulator = std::min(accumulator + realDt, kMaxTicksPerFrame * kTickSeconds);
    // A microsecond of slack, so that N frames of dt always make N x dt of ticks.
    int due = static_cast<int>(std::floor((accumulator + Time::kEpsilon) / kTickSeconds));
    due = std::min(due, kMaxTicksPerFrame);
    for (int i = 0; i < due; ++i) {
        if (halted) break;
        if (i == due - 1) {
            for (auto& s : systems) s->OnBeforeLastTick();
        }
        Tick();
        // The slack can start a tick slightly early, which would leave a tiny negative remainder.
        accumulator = std::max(0.0, accumulator - kTickSeconds);
    }
    // Keeps TickFraction at 0 for frames drawn after the halt.
    if (halted) accumulator = 0;
    for (auto& s : systems) s->OnRender();  // 10
}

void Engine::Tick() {
    ++Time::frameCount;
    const int64_t tick = Time::frameCount;
    const float scale = std::max(0.0f, Time::timeScale);
    const double scaledDt = kTickSeconds * scale;
    Time::timeExact += scaledDt;
    // Tick time, from the count: no drift however long the run.
    Time::unscaledTimeExact = static_cast<double>(tick) * kTickSeconds;
    Time::realtimeExact = Time::unscaledTimeExact;
    Time::deltaTime = static_cast<float>(scaledDt);
    Time::unscaledDeltaTime = static_cast<float>(kTickSeconds);
    Time::time = static_cast<float>(Time::timeExact);
    Time::unscaledTime = static_cast<float>(Time::unscaledTimeExact);
    Time::realtimeSinceStartup = static_cast<float>(Time::realtimeExact);

    for (auto& s : systems) s->OnInput();  // 1
    MainThreadQueue::Drain();              // 2
    scenes.RunStarts(tick);                // 3

    fixedAccumulator += scale;  // 4, counted in ticks: exact at time scale 1
    // At scale 2.5 one tick runs two steps and keeps 0.5; the next reaches 3 and runs three.
    for (int steps = 0; fixedAccumulator >= 1 - Time::kEpsilon && steps < 5; ++steps) {
        fixedAccumulator -= 1;
        Time::fixedTime += Time::fixedDeltaTime;
        scenes.RunFixedUpdate();
        for (auto& s : systems) s->OnFixedStep();
    }
    // At scale 8, five steps leave 3; cutting that to 1 stops a backlog from growing.
    fixedAccumulator = std::min(fixedAccumulator, 1.0);

    scenes.RunUpdate();                     // 5
    scheduler.RunFrameStep(tick);           // 6
    for (auto& s : systems) s->OnTweens();  // 7
    scenes.RunLateUpdate();                 // 8
    scheduler.RunEndOfFrame(tick);          // 9
    scenes.RunEndOfFrame();
    for (auto& s : systems) s->OnFrameEnd();
}

}  // namespace nuxa
