#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace nuxa {

void Time::Reset() {
    timeScale = 1.0f;
    deltaTime = unscaledDeltaTime = time = unscaledTime = realtimeSinceStartup = fixedTime = 0;
    fixedDeltaTime = 1.0f / 120;
    frameCount = 0;
    timeExact = unscaledTimeExact = realtimeExact = 0;
}

int64_t Time::TickAt(double seconds) {
    // The slack keeps a script's "2.1" (2.0999999... in binary) in the tick that starts at 2.1 s.
    return static_cast<int64_t>(std::floor(std::max(0.0, seconds) * kTickRate + 1e-6)) + 1;
}

}  // namespace nuxa
