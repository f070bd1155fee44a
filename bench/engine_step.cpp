// One headless Engine::Step of a busy scene: 500 objects that update and late-update, 100
// trigger colliders in motion (falling through a field of other triggers, as traps and stars
// do), and 50 tweens that keep running.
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
    int contacts = 0;
    void Update() override {
        Vec3& p = transform().localPosition;
        p.y -= speed * Time::deltaTime;
        if (p.y < -6) p.y += 12;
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

void BM_EngineStep(benchmark::State& state) {
    Engine engine(7);
    engine.AddSystem<InputSystem>();
    engine.AddSystem<Physics2D>();
    engine.AddSystem<TweenManager>();
    engine.Scenes().Register("Bench", [](Scene&) { BuildScene(); });
    engine.Scenes().LoadSceneImmediately("Bench");
    for (int i = 0; i < 10; ++i) engine.Step(1.0 / 60);  // past the starts and the tweens' first frame

    for (auto _ : state) engine.Step(1.0 / 60);

    state.counters["tweens"] = Tweens::ActiveCount();
    state.counters["colliders"] = static_cast<double>(Physics2D::ActiveColliders().size());
    state.counters["contacts"] = static_cast<double>(engine.GetSystem<Physics2D>()->ContactCount());
}
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nuxa

BENCHMARK_MAIN();
