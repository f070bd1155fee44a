#pragma once
// Start-up of the rewarded-video network. The local network needs nothing set up, but keeps
// the call's shape: onComplete runs later on the main thread with the status. Calling it
// again is harmless; the latest application id is kept.
#include <functional>
#include <string>
#include <string_view>

#include "services/ads/AdTypes.h"

namespace nuxa::ads {

class MobileAds {
public:
    using Completion = std::function<void(const InitializationStatus&)>;

    static void Initialize(Completion onComplete);
    static void Initialize(std::string_view appId, Completion onComplete = {});

    static bool IsInitialized();
    static const std::string& AppId();
    // Back to never initialised (tests).
    static void Reset();
};

}  // namespace nuxa::ads
