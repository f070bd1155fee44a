#include "engine/core/Random.h"

namespace nuxa {

std::mt19937& Random::Generator() {
    static std::mt19937 generator(1);
    return generator;
}

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Each C++ library draws std::uniform_int_distribution its own way, so the browser build's
    // rounds would differ from the desktop's. This is the desktop library's way (Lemire's
    // nearly divisionless method), written out: the same numbers on every build.
    const uint32_t range = static_cast<uint32_t>(b) - static_cast<uint32_t>(a);
    uint64_t product = static_cast<uint64_t>(Generator()()) * range;
    auto low = static_cast<uint32_t>(product);
    if (low < range) {
        const uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            product = static_cast<uint64_t>(Generator()()) * range;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(product >> 32));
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
