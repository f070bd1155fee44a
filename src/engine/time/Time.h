#pragma once
// The frame's clocks, written by Engine::Step and read by everyone (main thread only).
// `time` and `deltaTime` are game time: scaled by `timeScale` (0 freezes play) and clamped to
// 0.1 s per frame. The unscaled values and `realtimeSinceStartup` are real time and go on while
// the game is frozen. Times are kept as doubles (the *Exact fields) so that N frames of dt add up
// to N x dt; the float fields are copies for game code.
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
    static inline float fixedDeltaTime = 0.02f;
    static inline float fixedTime = 0;
    static inline float maximumDeltaTime = 0.1f;
    static inline int64_t frameCount = 0;

    static inline double timeExact = 0;
    static inline double unscaledTimeExact = 0;
    static inline double realtimeExact = 0;

    // Comparisons of accumulated time allow this much slack (a microsecond).
    static constexpr double kEpsilon = 1e-6;

    static void Reset();
};

}  // namespace nuxa
