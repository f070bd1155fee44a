#pragma once
// The engine: owns the scene manager, the scheduler and the systems, and runs one frame per Step.
//
// Engine::Step(realDt) runs, in this order:
//   1. input for the frame (systems' OnInput: platform events or an input script)
//   2. main-thread queue: callbacks posted by worker threads (backend, ads)
//   3. Start for components enabled since the last frame
//   4. fixed steps: scaled time accumulates; each fixedDeltaTime (0.02 s) step runs FixedUpdate,
//      then the physics contacts (OnTriggerEnter2D / OnCollisionEnter2D); at most 5 per frame
//   5. Update
//   6. scheduler: due Invoke/InvokeRepeating calls, then routines waiting on game time, real
//      time, the next frame or a condition
//   7. tweens and sequences
//   8. LateUpdate
//   9. render (world, then UI, then overlays)
//  10. end of frame: EndOfFrame waits, pending destroys, the pending scene load
//
// One Engine exists at a time (Engine::Current()); making one resets Time.
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/app/EngineSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/time/Scheduler.h"
#include "engine/time/Time.h"

namespace nuxa {

class Engine {
public:
    explicit Engine(uint32_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull() { return current; }

    SceneManager& Scenes() { return scenes; }
    Scheduler& Routines() { return scheduler; }

    template <typename T, typename... Args>
    T& AddSystem(Args&&... args) {
        static_assert(std::is_base_of_v<EngineSystem, T>);
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        systems.push_back(std::move(system));
        return ref;
    }
    template <typename T>
    T* GetSystem() const {
        for (const auto& s : systems) {
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        }
        return nullptr;
    }

    // One frame; realDt is the real time since the last frame (the virtual clock's dt headless).
    void Step(double realDt);
    // How many frames have run.
    int64_t Frames() const { return Time::frameCount; }

private:
    static inline Engine* current = nullptr;
    Scheduler scheduler;
    SceneManager scenes;
    std::vector<std::unique_ptr<EngineSystem>> systems;
    double fixedAccumulator = 0;
};

}  // namespace nuxa
