#pragma once
// Runs routines and invokes for components. Owned by the Engine; step 6 of the frame runs the
// due invokes (game time) and then the routines waiting on game time, real time, the next frame
// or a condition; step 10 runs the EndOfFrame waits. Entries belong to a component and end with
// its object.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/time/Coroutine.h"
#include "engine/time/Routine.h"

namespace nuxa {

class Component;

class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the routine at once up to its first wait. Returns 0 when it finished without waiting.
    RoutineId Start(Component& owner, Routine routine);
    void Stop(RoutineId id);
    void StopRoutines(const Component& owner);
    // Routines and invokes.
    void StopAll(const Component& owner);
    int RunningCount(const Component& owner) const;
    int RunningCount() const;

    void Invoke(Component& owner, std::function<void()> fn, double delay, double period, std::string name);
    void CancelInvoke(const Component& owner);
    void CancelInvoke(const Component& owner, const std::string& name);
    bool IsInvoking(const Component& owner, const std::string& name) const;

    void RunFrameStep(int64_t frame);  // step 6
    void RunEndOfFrame(int64_t frame); // step 10

    // Used by the awaiters: sets how the routine being run now waits.
    static void SetCurrentWait(WaitKind kind, double until = 0, std::function<bool()> predicate = {});
    static void PushNested(coro::coroutine_handle<> child);

private:
    struct Entry {
        RoutineId id = 0;
        const Component* owner = nullptr;
        std::shared_ptr<Liveness> ownerLife;
        std::vector<coro::coroutine_handle<>> stack;
        WaitKind wait = WaitKind::None;
        double until = 0;
        int64_t sinceFrame = 0;
        std::function<bool()> predicate;
        bool finished = false;
        bool running = false;
    };
    struct InvokeEntry {
        const Component* owner = nullptr;
        std::shared_ptr<Liveness> ownerLife;
        std::function<void()> fn;
        std::string name;
        double next = 0;
        double period = -1;
        bool cancelled = false;
    };

    void Run(Entry& entry);
    bool Ready(const Entry& entry, int64_t frame) const;
    void Finish(Entry& entry);
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries;
    std::vector<std::unique_ptr<InvokeEntry>> invokes;
    RoutineId lastId = 0;
    int64_t currentFrame = 0;
    bool inEndOfFrame = false;
    static inline Entry* current = nullptr;
    static inline Scheduler* currentScheduler = nullptr;
};

}  // namespace nuxa
