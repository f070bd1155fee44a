#pragma once
// Headless test harness: an Engine stepped with a fixed dt (displayed frames; each runs the ticks
// of 1/120 s that dt covers), scenes built by lambdas, and helpers to run until a condition
// holds. Input injection lives with the input module (engine/input/InputInjector.h: add it to
// GetEngine()).
#include <functional>
#include <string>

#include "engine/app/Engine.h"
#include "engine/app/StandardSystems.h"

namespace nuxa {

class Harness {
public:
    explicit Harness(double dt = 1.0 / 60.0, uint32_t seed = 1) : engine(seed), dt(dt) {}

    // Adds input, contacts and tweens (tests of a single engine part add only what they test).
    Harness& WithStandardSystems() {
        AddStandardSystems(engine);
        return *this;
    }

    Engine& GetEngine() { return engine; }
    SceneManager& Scenes() { return engine.Scenes(); }

    // Registers a scene and loads it now (its objects Awake/OnEnable; Start on the next step).
    void LoadScene(const std::string& name, SceneManager::Builder builder) {
        engine.Scenes().Register(name, std::move(builder));
        engine.Scenes().LoadSceneImmediately(name);
    }

    void Step() { engine.Step(dt); }
    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }
    // Steps until `seconds` of real (unscaled) time have passed.
    void StepSeconds(double seconds) {
        const double end = Time::realtimeExact + seconds - Time::kEpsilon;
        while (Time::realtimeExact < end) engine.Step(dt);
    }
    // Steps until the condition holds; false when it did not within maxFrames.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 100000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            engine.Step(dt);
        }
        return condition();
    }

    double Dt() const { return dt; }

private:
    Engine engine;
    double dt;
};

}  // namespace nuxa
