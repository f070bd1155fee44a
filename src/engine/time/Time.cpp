#include "engine/time/Time.h"

namespace nuxa {

void Time::Reset() {
    timeScale = 1.0f;
    deltaTime = unscaledDeltaTime = time = unscaledTime = realtimeSinceStartup = fixedTime = 0;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 0.1f;
    frameCount = 0;
    timeExact = unscaledTimeExact = realtimeExact = 0;
}

}  // namespace nuxa
