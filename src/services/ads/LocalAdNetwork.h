#pragma once
// The ad network that serves this build: a component on a hidden "LocalAdNetwork" object that
// is made in the running engine on first use and kept across scene loads. Loads fill after the
// settings' delay with the settings' fill rate; videos play on the AdVideoOverlay. Both ad
// front ends (RewardedAd, Advertisement) are built on it.
//
// Everything here runs on the main thread. The delays are real time (Time::realtimeExact), so
// a headless run counts them off its virtual clock and a frozen game does not stop them.
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "services/ads/LocalAdSettings.h"

namespace nuxa::ads {

class LocalAdNetwork : public Component {
public:
    // Applies from the next request on (values out of range are brought into range).
    static void Configure(const LocalAdSettings& settings);
    static const LocalAdSettings& Settings();

    // Calls done(filled) from the update step (5) of the first frame at or after the load delay
    // (in a replay whose record holds the answers: of the frame the record names for a request
    // for `unit`, the ad unit or placement). False when no engine runs (done is not called); a
    // request still open when the engine ends is dropped.
    static bool RequestFill(std::string_view unit, std::function<void(bool filled)> done);

    // Plays a video of the settings' length; onClosed(watchedToEnd) runs when the player closes
    // it. False when another video is playing or no engine runs.
    static bool PlayVideo(bool testMode, std::function<void(bool watchedToEnd)> onClosed);
    static bool IsShowing();

    // Requests still waiting in the running engine.
    static int PendingCount();

    void Update() override;

private:
    static LocalAdNetwork* Get();

    struct PendingFill {
        std::string unit;
        double due;
        bool filled;
        std::function<void(bool)> done;
    };
    std::vector<PendingFill> pending;
};

}  // namespace nuxa::ads
