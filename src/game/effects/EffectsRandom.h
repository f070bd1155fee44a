#pragma once
// The decorations' own random numbers (which stars twinkle, each star's rhythm), apart from the
// engine's seeded generator, so that a screen with decorations never changes what a seeded round
// does.
#include <random>

namespace nuxa {

class EffectsRandom {
public:
    // a to b - 1, as the engine's Random::Range.
    static int Range(int a, int b) {
        if (b <= a) return a;
        return std::uniform_int_distribution<int>(a, b - 1)(Generator());
    }
    // a to b inclusive.
    static float Range(float a, float b) { return std::uniform_real_distribution<float>(a, b)(Generator()); }

private:
    static std::mt19937& Generator() {
        static std::mt19937 generator(20261225u);
        return generator;
    }
};

}  // namespace nuxa
