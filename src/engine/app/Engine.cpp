#include "engine/app/Engine.h"

#include <algorithm>
#include <cassert>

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
    systems.clear();
    if (current == this) current = nullptr;
}

Engine& Engine::Current() {
    assert(current && "no Engine is running: make one (Engine engine;) before creating objects");
    return *current;
}

void Engine::Step(double realDt) {
    realDt = std::max(0.0, realDt);
    const double scaledDt = std::min(realDt, static_cast<double>(Time::maximumDeltaTime)) *
                            std::max(0.0f, Time::timeScale);
    ++Time::frameCount;
    Time::timeExact += scaledDt;
    Time::unscaledTimeExact += realDt;
    Time::realtimeExact += realDt;
    Time::deltaTime = static_cast<float>(scaledDt);
    Time::unscaledDeltaTime = static_cast<float>(realDt);
    Time::time = static_cast<float>(Time::timeExact);
    Time::unscaledTime = static_cast<float>(Time::unscaledTimeExact);
    Time::realtimeSinceStartup = static_cast<float>(Time::realtimeExact);
    const int64_t frame = Time::frameCount;

    for (auto& s : systems) s->OnInput();                       // 1
    MainThreadQueue::Drain();                                   // 2
    scenes.RunStarts(frame);                                    // 3

    fixedAccumulator += scaledDt;                               // 4
    const double fixedDt = Time::fixedDeltaTime;
    int steps = 0;
    while (fixedAccumulator >= fixedDt - Time::kEpsilon && steps < 5) {
        fixedAccumulator -= fixedDt;
        Time::fixedTime += Time::fixedDeltaTime;
        Time::deltaTime = Time::fixedDeltaTime;
        scenes.RunFixedUpdate();
        for (auto& s : systems) s->OnFixedStep();
        ++steps;
    }
    if (steps == 5) fixedAccumulator = std::min(fixedAccumulator, fixedDt);
    Time::deltaTime = static_cast<float>(scaledDt);

    scenes.RunUpdate();                                         // 5
    scheduler.RunFrameStep(frame);                              // 6
    for (auto& s : systems) s->OnTweens();                      // 7
    scenes.RunLateUpdate();                                     // 8
    for (auto& s : systems) s->OnRender();                      // 9
    scheduler.RunEndOfFrame(frame);                             // 10
    scenes.RunEndOfFrame();
    for (auto& s : systems) s->OnFrameEnd();
}

}  // namespace nuxa
