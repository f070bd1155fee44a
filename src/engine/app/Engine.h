#pragma once
// The engine: owns the scene manager, the scheduler and the systems. The simulation advances in
// fixed ticks of 1/120 s whatever the display does; drawing happens once per displayed frame.
//
// Engine::Step(realDt) is one displayed frame: it adds realDt to the tick clock, runs every tick
// that has come due (at most kMaxTicksPerFrame: a longer stall is dropped, the game slows down
// instead of racing to catch up) and then draws once. Engine::Tick() runs, in this order:
//   1. input of the tick (systems' OnInput): platform events, script or replay commands whose
//      time falls into this tick
//   2. main-thread queue: callbacks posted by worker threads (backend, ads)
//   3. Start for components enabled since the last tick
//   4. fixed step: FixedUpdate, then the physics contacts (OnTriggerEnter2D /
//      OnCollisionEnter2D). The fixed step is the tick (Time.fixedDeltaTime = 1/120 s) and is
//      paced by scaled time: one per tick at time scale 1, one every other tick at 0.5, none at
//      0; above 1 at most 5 in one tick.
//   5. Update
//   6. scheduler: due Invoke/InvokeRepeating calls, then routines waiting on game time, real
//      time, the next tick or a condition
//   7. tweens and sequences
//   8. LateUpdate
//   9. end of the tick: EndOfFrame waits, pending destroys, the pending scene load
// and after the due ticks, once per displayed frame:
//  10. render (world, then UI, then overlays), drawn between the last two ticks' states
//      (RenderSystem) so the motion is smooth at any refresh rate
//
// Every tick sees the same Time.deltaTime (1/120 s times the time scale) and
// Time.unscaledDeltaTime (1/120 s); Time.frameCount counts ticks, and the unscaled clocks are
// tick time, so a round plays the same at every display rate.
//
// The pace (SetPace) is how much tick time one second of real time makes: 1 normally, below 1
// when the player slows the game down. It changes how many ticks a displayed frame runs, never
// what a tick does, so a round plays the same at every pace.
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
    static constexpr int kTickRate = Time::kTickRate;
    static constexpr double kTickSeconds = Time::kTickSeconds;
    // 0.1 s of play per displayed frame at most (what the 0.1 s clamp of deltaTime allowed).
    static constexpr int kMaxTicksPerFrame = 12;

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

    // One displayed frame; realDt is the real time since the last one (the virtual clock's dt
    // headless): the ticks that came due, then drawing.
    void Step(double realDt);
    // Tick time per second of real time, from 0.05 to 1 (a value outside is clamped).
    void SetPace(double value);
    double Pace() const { return pace; }
    // One simulation tick, without drawing.
    void Tick();
    // No more ticks after the one running now (the run is ending); drawing goes on.
    void Halt() { halted = true; }
    bool Halted() const { return halted; }

    // Displayed frames so far.
    int64_t Frames() const { return frames; }
    // Ticks so far.
    int64_t Ticks() const { return Time::frameCount; }
    // Where the display stands on the tick time line: ticks run plus the part of the next tick
    // that has passed (seconds). Input that happened "now" belongs at this time.
    double TimelineSeconds() const { return static_cast<double>(Ticks()) * kTickSeconds + accumulator; }
    // How far into the next tick the last drawn frame was, 0 to 1.
    double TickFraction() const { return accumulator / kTickSeconds; }

private:
    static inline Engine* current = nullptr;
    Scheduler scheduler;
    SceneManager scenes;
    std::vector<std::unique_ptr<EngineSystem>> systems;
    double accumulator = 0;       // real time not yet simulated, seconds
    double fixedAccumulator = 0;  // scaled time not yet stepped, in ticks
    int64_t frames = 0;
    double pace = 1;
    bool halted = false;
};

}  // namespace nuxa
