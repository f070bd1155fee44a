/*
 * Draws random numbers from one shared Mersenne Twister. Each successful draw advances that state,
 * so adding or removing a draw shifts the results that follow it.
 */
#include "engine/core/Random.h"

namespace nuxa {

std::mt19937& Random::Generator() {
    static std::mt19937 generator(1);
    return generator;
}

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

int Random::Range(int a, int b) {
    // An empty range returns without drawing, so the sequence does not advance.
    if (b <= a) return a;
    return std::uniform_int_distribution<int>(a, b - 1)(Generator());
}

float Random::Range(float a, float b) {
    if (b <= a) return a;
    // uniform_real_distribution excludes b; draw on a closed grid instead.
    uint32_t raw = Generator()();
    // Dividing by the largest 32-bit value makes both ends reachable: raw 0 gives a, the maximum
    // gives b.
    return a + (b - a) * static_cast<float>(static_cast<double>(raw) / 4294967295.0);
}

// The float literals pick the inclusive overload; the int one would return 0 each time.
float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace nuxa
