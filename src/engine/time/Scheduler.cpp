/*
 * Resumes coroutines and fires delayed calls for components, in passes made once per frame. Start
 * wraps a routine in an Entry and Run resumes it; during that resume the awaiters record their
 * wait in the entry that the static current points at. Ready later reads that wait to decide
 * whether RunFrameStep may call Run again, while end-of-frame waits belong to RunEndOfFrame.
 * Stopping and cancelling only set flags; Compact frees the flagged entries once RunFrameStep's
 * loops are over.
 */
#include "engine/time/Scheduler.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace nuxa {

// The bare throw recovers the exception's type for the log. Returning normally takes the coroutine
// to its final suspend, so Run sees it as done and an awaiting routine carries on after it.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& error) {
        Log::Error(std::string("ROUTINE: a routine stopped on an exception: ") + error.what());
    } catch (...) {
        Log::Error("ROUTINE: a routine stopped on an unknown exception");
    }
}

// Release empties the Routine held in the awaiting frame, so its destructor doesn't destroy the
// child as well; the entry's stack owns the child from here.
void Routine::await_suspend(coro::coroutine_handle<>) { Scheduler::PushNested(Release()); }

void WaitForSeconds::await_suspend(coro::coroutine_handle<>) const {
    Scheduler::SetCurrentWait(WaitKind::Seconds, Time::timeExact + seconds);
}

void WaitForSecondsRealtime::await_suspend(coro::coroutine_handle<>) const {
    Scheduler::SetCurrentWait(WaitKind::Realtime, Time::realtimeExact + seconds);
}

void NextFrame::await_suspend(coro::coroutine_handle<>) const { Scheduler::SetCurrentWait(WaitKind::NextFrame); }

void EndOfFrame::await_suspend(coro::coroutine_handle<>) const { Scheduler::SetCurrentWait(WaitKind::EndOfFrame); }

void WaitUntil::await_suspend(coro::coroutine_handle<>) const {
    Scheduler::SetCurrentWait(WaitKind::Until, 0, predicate);
}

Scheduler::~Scheduler() {
    for (auto& entry : entries) {
        for (auto handle : entry->stack) handle.destroy();
    }
}

void Scheduler::SetCurrentWait(WaitKind kind, double until, std::function<bool()> predicate) {
    assert(current && "co_await of a wait outside a routine started with StartCoroutine");
    if (!current) return;
    current->wait = kind;
    current->until = until;
    // Ready stays false until a later frame than this one, so even a wait of zero seconds gives up
    // the current frame.
    current->sinceFrame = Time::frameCount;
    current->predicate = std::move(predicate);
    if (kind == WaitKind::EndOfFrame && currentScheduler) {
        // A wait made during the end-of-frame step itself resumes at the end of the next frame.
        current->until = static_cast<double>(Time::frameCount + (currentScheduler->inEndOfFrame ? 1 : 0));
    }
}

void Scheduler::PushNested(coro::coroutine_handle<> child) {
    assert(current && "co_await of a routine outside a routine started with StartCoroutine");
    if (!current || !child) return;
    current->stack.push_back(child);
    current->wait = WaitKind::Nested;
}

RoutineId Scheduler::Start(Component& owner, Routine routine) {
    coro::coroutine_handle<> handle = routine.Release();
    if (!handle) return 0;
    auto entry = std::make_unique<Entry>();
    entry->id = ++lastId;
    entry->owner = &owner;
    // The shared liveness record stays readable after the owner is gone; the raw owner pointer is
    // compared but not followed.
    entry->ownerLife = owner.gameObject().Life();
    entry->stack.push_back(handle);
    entry->sinceFrame = Time::frameCount;
    // The entry lives on the heap, so this reference holds even if the routine starts others and
    // the vector reallocates.
    Entry& ref = *entry;
    entries.push_back(std::move(entry));
    Run(ref);
    return ref.finished ? 0 : ref.id;
}

// Resumes the innermost routine until something waits or the whole stack ends. If A awaits B, the
// stack becomes A, B and the loop resumes B; when B finishes, in this call or a later frame's, it
// is popped and A continues in the same call.
void Scheduler::Run(Entry& entry) {
    // A routine may start another while it runs. Restoring these afterwards lets the outer
    // routine's next co_await write to its own entry.
    Entry* previous = current;
    Scheduler* previousScheduler = currentScheduler;
    current = &entry;
    currentScheduler = this;
    entry.running = true;
    while (!entry.finished) {
        entry.wait = WaitKind::None;
        coro::coroutine_handle<> top = entry.stack.back();
        top.resume();
        if (entry.finished) break;
        if (top.done()) {
            top.destroy();
            entry.stack.pop_back();
            if (entry.stack.empty()) {
                entry.finished = true;
                break;
            }
            continue;  // the awaiting routine goes on at once
        }
        if (entry.wait != WaitKind::Nested) break;
    }
    entry.running = false;
    current = previous;
    currentScheduler = previousScheduler;
}

bool Scheduler::Ready(const Entry& entry, int64_t frame) const {
    if (frame <= entry.sinceFrame) return false;
    switch (entry.wait) {
        // 0.4f widens to about 0.400000006, just above 48 ticks of 1/120 s; the slack lets such a
        // wait end after 48 ticks, not 49.
        case WaitKind::Seconds: return Time::timeExact >= entry.until - Time::kEpsilon;
        case WaitKind::Realtime: return Time::realtimeExact >= entry.until - Time::kEpsilon;
        case WaitKind::NextFrame: return true;
        case WaitKind::Until: return !entry.predicate || entry.predicate();
        case WaitKind::None: return true;  // a bare co_await of something that did not wait
        default: return false;
    }
}

// Only marks the entry: the routine being stopped may be the one running now, and its frame can't
// be destroyed under it.
void Scheduler::Finish(Entry& entry) { entry.finished = true; }

void Scheduler::Stop(RoutineId id) {
    for (auto& entry : entries) {
        if (entry->id == id) Finish(*entry);
    }
}

void Scheduler::StopRoutines(const Component& owner) {
    for (auto& entry : entries) {
        if (entry->owner == &owner) Finish(*entry);
    }
}

void Scheduler::StopAll(const Component& owner) {
    StopRoutines(owner);
    CancelInvoke(owner);
}

int Scheduler::RunningCount(const Component& owner) const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const auto& e) {
        return e->owner == &owner && !e->finished;
    }));
}

int Scheduler::RunningCount() const {
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [](const auto& e) { return !e->finished; }));
}

// A negative period means a single call, zero a call per frame step, and a positive one repeats.
// Even without a delay, fn waits for RunFrameStep.
void Scheduler::Invoke(Component& owner, std::function<void()> fn, double delay, double period, std::string name) {
    auto entry = std::make_unique<InvokeEntry>();
    entry->owner = &owner;
    entry->ownerLife = owner.gameObject().Life();
    entry->fn = std::move(fn);
    entry->name = std::move(name);
    entry->next = Time::timeExact + std::max(0.0, delay);
    entry->period = period;
    invokes.push_back(std::move(entry));
}

void Scheduler::CancelInvoke(const Component& owner) {
    for (auto& entry : invokes) {
        if (entry->owner == &owner) entry->cancelled = true;
    }
}

void Scheduler::CancelInvoke(const Component& owner, const std::string& name) {
    for (auto& entry : invokes) {
        if (entry->owner == &owner && entry->name == name) entry->cancelled = true;
    }
}

bool Scheduler::IsInvoking(const Component& owner, const std::string& name) const {
    return std::any_of(invokes.begin(), invokes.end(), [&](const auto& e) {
        return e->owner == &owner && !e->cancelled && (name.empty() || e->name == name);
    });
}

void Scheduler::RunFrameStep(int64_t frame) {
    currentFrame = frame;
    const size_t invokeCount = invokes.size();
    for (size_t i = 0; i < invokeCount; ++i) {
        InvokeEntry& entry = *invokes[i];
        if (!entry.ownerLife->alive) entry.cancelled = true;
        // Catch up on every due call, but never spin: a long frame fires at most a few.
        for (int fired = 0; !entry.cancelled && Time::timeExact >= entry.next - Time::kEpsilon && fired < 8; ++fired) {
            // The entry is rescheduled or cancelled before its function runs, so a CancelInvoke
            // made inside that function still holds.
            if (entry.period < 0) {
                entry.cancelled = true;
            } else if (entry.period <= 0) {
                entry.next = Time::timeExact + Time::kEpsilon * 4;  // every frame
            } else {
                // Stepping from the due time keeps the rhythm after a long frame: with period 0.1,
                // due at 1.1 and time now 1.35, the calls for 1.1, 1.2 and 1.3 fire and next
                // becomes 1.4.
                entry.next += entry.period;
            }
            std::function<void()> fn = entry.fn;
            fn();
            if (entry.period <= 0) break;
        }
    }
    const size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = *entries[i];
        if (entry.finished || entry.running) continue;
        if (!entry.ownerLife->alive) {
            entry.finished = true;
            continue;
        }
        if (Ready(entry, frame)) Run(entry);
    }
    Compact();
}

void Scheduler::RunEndOfFrame(int64_t frame) {
    inEndOfFrame = true;
    const size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = *entries[i];
        if (entry.finished || entry.running || entry.wait != WaitKind::EndOfFrame) continue;
        if (!entry.ownerLife->alive) {
            entry.finished = true;
            continue;
        }
        if (static_cast<double>(frame) >= entry.until) Run(entry);
    }
    // Entries that finished in this step keep their frames until the next RunFrameStep compacts
    // them.
    inEndOfFrame = false;
}

void Scheduler::Compact() {
    std::erase_if(invokes, [](const auto& e) { return e->cancelled; });
    std::erase_if(entries, [](const std::unique_ptr<Entry>& e) {
        if (!e->finished || e->running) return false;
        for (auto handle : e->stack) handle.destroy();
        return true;
    });
}

}  // namespace nuxa
