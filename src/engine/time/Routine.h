#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the engine's scheduler
// (step 6 of the frame, EndOfFrame waits in step 10).
//
//   Routine Flash() {
//       co_await WaitForSeconds{0.4f};        // game time: stops while timeScale is 0
//       co_await WaitForSecondsRealtime{2};   // real time: goes on while frozen
//       co_await NextFrame{};
//       co_await WaitUntil{[&] { return ready; }};
//       co_await OtherRoutine();              // runs the other routine to its end first
//   }
//   StartCoroutine(Flash());                  // runs at once up to the first wait
//
// A routine ends with its component's object (deactivated or destroyed) or by StopCoroutine.
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/time/Coroutine.h"

namespace nuxa {

class Routine {
public:
    struct promise_type {
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle) handle.destroy();
            handle = std::exchange(other.handle, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }

    // Hands the coroutine to the scheduler.
    coro::coroutine_handle<> Release() { return std::exchange(handle, nullptr); }

    // Awaiting a routine runs it as a nested step of the awaiting one.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    void await_suspend(coro::coroutine_handle<>);
    void await_resume() const noexcept {}

private:
    explicit Routine(coro::coroutine_handle<promise_type> h) : handle(h) {}
    coro::coroutine_handle<promise_type> handle;
};

// Identifies a started routine for StopCoroutine; 0 is "none".
using RoutineId = uint64_t;

enum class WaitKind { None, Seconds, Realtime, NextFrame, EndOfFrame, Until, Nested };

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

// Checked once per frame in the scheduler step, from the frame after the wait began.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

}  // namespace nuxa
