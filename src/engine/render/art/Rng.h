#pragma once
// The art kit's own seeded randomness: every picture is drawn from a constant seed, so the kit
// looks the same on every start and every machine.
#include <cstdint>
#include <random>
#include <string_view>

namespace nuxa::art {

class Rng {
public:
    explicit Rng(uint32_t seed) : engine(seed) {}
    // Seeded from the picture's name, so adding a picture does not change the others.
    explicit Rng(std::string_view name) : engine(Fnv1a(name)) {}

    // The standard distributions differ between library vendors; these mappings do not.
    double Uniform() { return engine() / 4294967296.0; }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    int Int(int lo, int hi) { return lo + static_cast<int>(Uniform() * (hi - lo + 1)); }
    bool Chance(double p) { return Uniform() < p; }

    static uint32_t Fnv1a(std::string_view text) {
        uint32_t h = 2166136261u;
        for (char c : text) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
        return h;
    }

private:
    std::mt19937 engine;
};

}  // namespace nuxa::art
