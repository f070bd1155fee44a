#pragma once
// The engine's one random generator. Seeded by --seed (or from the clock in a window), so a
// seeded headless run is repeatable. Never use rand().
#include <cstdint>
#include <random>

namespace nuxa {

class Random {
public:
    static void InitState(uint32_t seed);
    // a to b - 1 (a when b <= a).
    static int Range(int a, int b);
    // a to b inclusive.
    static float Range(float a, float b);
    // 0 to 1 inclusive.
    static float value();
    static std::mt19937& Generator();
};

}  // namespace nuxa
