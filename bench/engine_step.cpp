// The cost of one simulation tick of a busy scene: 500 objects that update and late-update, 100
// trigger colliders in motion (falling through a field of other triggers, as traps and stars
// do), and 50 tweens that keep running; and of a displayed frame at 60 Hz (its ticks and the
// drawing step). The contacts case is the broad phase alone with every collider in one narrow
// column, as traps are when they fall where the view is.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/app/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"

namespace nuxa {
namespace {

class Spinner : public Component {
public:
    float speed = 90;
    void Update() override { transform().Rotate({0, 0, speed * Time::deltaTime}); }
    void LateUpdate() override { lean = std::sin(transform().localEulerAngles.z * Mathf::Deg2Rad); }
    float lean = 0;
};

class Faller : public Component {
public:
    float speed = 3;
    float height = 6;
    int contacts = 0;
    void Update() override {
        Vec3& p = transform().localPosition;
        p.y -= speed * Time::deltaTime;
        if (p.y < -height) p.y += 2 * height;
    }
    void OnTriggerEnter2D(Collider2D&) override { ++contacts; }
};

void BuildScene() {
    for (int i = 0; i < 500; ++i) {
        GameObject& o = GameObject::Create("spinner");
        o.transform().localPosition = {static_cast<float>(i % 25) * 0.2f - 2.5f,
                                       static_cast<float>(i / 25) * 0.5f - 5, 0};
        o.AddComponent<Spinner>().speed = 30.0f + static_cast<float>(i % 7) * 20;
    }
    for (int i = 0; i < 100; ++i) {
        GameObject& o = GameObject::Create("trap");
        o.transform().localPosition = {Random::Range(-2.8f, 2.8f), Random::Range(-6.0f, 6.0f), 0};
        auto& c = o.AddComponent<CircleCollider2D>();
        c.radius = Random::Range(0.15f, 0.4f);
        c.isTrigger = true;
        o.AddComponent<Faller>().speed = Random::Range(1.0f, 4.0f);
    }
    for (int i = 0; i < 50; ++i) {
        GameObject& o = GameObject::Create("pulse");
        o.transform().localPosition = {static_cast<float>(i % 10) * 0.5f - 2.5f, static_cast<float>(i / 10),
                                       0};
        DOScale(o.transform(), 0.8f, 0.5f + static_cast<float>(i % 5) * 0.1f)->SetLoops(-1, LoopType::Yoyo);
    }
}

void Run(benchmark::State& state, double frameSeconds) {
    Engine engine(7);
    engine.AddSystem<InputSystem>();
    engine.AddSystem<Physics2D>();
    engine.AddSystem<TweenManager>();
    engine.Scenes().Register("Bench", [](Scene&) { BuildScene(); });
    engine.Scenes().LoadSceneImmediately("Bench");
    for (int i = 0; i < 10; ++i) engine.Step(1.0 / 60);  // past the starts and the tweens' first frame

    const int64_t ticksBefore = engine.Ticks();
    for (auto _ : state) engine.Step(frameSeconds);

    state.counters["ticks_per_iteration"] =
        static_cast<double>(engine.Ticks() - ticksBefore) / static_cast<double>(state.iterations());
    state.counters["tweens"] = Tweens::ActiveCount();
    state.counters["colliders"] = static_cast<double>(Physics2D::ActiveColliders().size());
    state.counters["contacts"] = static_cast<double>(engine.GetSystem<Physics2D>()->ContactCount());
}
void BM_EngineTick(benchmark::State& state) {
    Run(state, Time::kTickSeconds);
}
BENCHMARK(BM_EngineTick)->Unit(benchmark::kMicrosecond);

void BM_EngineFrameAt60Hz(benchmark::State& state) {
    Run(state, 1.0 / 60);
}
BENCHMARK(BM_EngineFrameAt60Hz)->Unit(benchmark::kMicrosecond);

void BM_ContactsInANarrowColumn(benchmark::State& state) {
    Engine engine(7);
    engine.AddSystem<Physics2D>();
    const int count = static_cast<int>(state.range(0));
    engine.Scenes().Register("Column", [count](Scene&) {
        for (int i = 0; i < count; ++i) {
            GameObject& o = GameObject::Create("trap");
            // About five to a unit of height: each touches a few others.
            const float height = static_cast<float>(count) / 10;
            o.transform().localPosition = {Random::Range(-0.3f, 0.3f), Random::Range(-height, height), 0};
            auto& c = o.AddComponent<CircleCollider2D>();
            c.radius = 0.3f;
            c.isTrigger = true;
            auto& faller = o.AddComponent<Faller>();
            faller.speed = Random::Range(1.0f, 4.0f);
            faller.height = height;
        }
    });
    engine.Scenes().LoadSceneImmediately("Column");
    // One contact step each.
    for (int i = 0; i < 10; ++i) engine.Step(Time::fixedDeltaTime);
    for (auto _ : state) engine.Step(Time::fixedDeltaTime);
    state.counters["contacts"] = static_cast<double>(engine.GetSystem<Physics2D>()->ContactCount());
}
BENCHMARK(BM_ContactsInANarrowColumn)->Arg(500)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nuxa

BENCHMARK_MAIN();
