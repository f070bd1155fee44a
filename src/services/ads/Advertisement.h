#pragma once
// The second rewarded-video network: placements by name, each loaded ahead of time, shown with
// a result callback. Initialize loads every placement of the network's settings (and a
// placement asked for by Load); a shown placement loads its next video by itself. Results and
// readiness changes arrive later on the main thread (frame step 2). Shares the local network
// and its overlay with RewardedAd, so only one video of either network shows at a time.
#include <functional>
#include <string>
#include <string_view>

namespace nuxa::ads {

enum class ShowResult { Failed, Skipped, Finished };

class Advertisement {
public:
    static constexpr std::string_view kDefaultPlacement = "video";
    using ResultCallback = std::function<void(ShowResult)>;

    static void Initialize(std::string_view gameId, bool testMode = false);
    static bool isInitialized();
    static bool testMode();
    static const std::string& gameId();

    // The default placement, or the named one, has a video ready.
    static bool IsReady();
    static bool IsReady(std::string_view placementId);
    // Fetches a video for the placement (again, when one is on its way).
    static void Load(std::string_view placementId);

    // Shows the placement's video; the result is Failed when it is not ready, the network is
    // not initialised or another video is showing, Skipped when closed early, Finished when
    // watched to the end.
    static void Show(std::string_view placementId, ResultCallback onResult = {});
    static void Show() { Show(kDefaultPlacement); }
    static bool isShowing();

    // Back to never initialised, no placements (tests).
    static void Reset();
};

}  // namespace nuxa::ads
