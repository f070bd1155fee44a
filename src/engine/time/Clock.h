#pragma once
// Where real time comes from: the system's steady clock in a window, or a virtual clock that
// advances by a fixed dt per frame in headless runs and tests (deterministic, as fast as the CPU).
#include <chrono>

namespace nuxa {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the clock was made.
    virtual double Now() const = 0;
};

class RealClock : public Clock {
public:
    RealClock() : start(std::chrono::steady_clock::now()) {}
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    std::chrono::steady_clock::time_point start;
};

class VirtualClock : public Clock {
public:
    double Now() const override { return now; }
    void Advance(double seconds) { now += seconds; }

private:
    double now = 0;
};

}  // namespace nuxa
