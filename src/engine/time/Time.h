#pragma once
// The tick's clocks, written by Engine::Tick and read by everyone (main thread only).
// `time` and `deltaTime` are game time: scaled by `timeScale` (0 freezes play). The unscaled
// values and `realtimeSinceStartup` are the tick clock (1/120 s a tick, whatever the display
// does) and go on while the game is frozen. `frameCount` counts ticks. Times are kept as doubles
// (the *Exact fields) so that N ticks add up to N x 1/120 s; the float fields are copies for game
// code.
#include <cstdint>

namespace nuxa {

class Time {
public:
    static inline float timeScale = 1.0f;
    static inline float deltaTime = 0;
    static inline float unscaledDeltaTime = 0;
    static inline float time = 0;
    static inline float unscaledTime = 0;
    static inline float realtimeSinceStartup = 0;
    static inline float fixedDeltaTime = 1.0f / 120;  // the tick
    static inline float fixedTime = 0;
    static inline int64_t frameCount = 0;

    static inline double timeExact = 0;
    static inline double unscaledTimeExact = 0;
    static inline double realtimeExact = 0;

    // Comparisons of accumulated time allow this much slack (a microsecond).
    static constexpr double kEpsilon = 1e-6;

    // The simulation's tick. Tick n (from 1) spans [(n - 1) / 120, n / 120) of tick time.
    static constexpr int kTickRate = 120;
    static constexpr double kTickSeconds = 1.0 / kTickRate;
    // The tick whose span covers `seconds` (time 0 and before: tick 1).
    static int64_t TickAt(double seconds);

    static void Reset();
};

}  // namespace nuxa
