#pragma once
// What a round asks of the services that sit outside play: the rewarded video of the ad
// component and the analytics reports, through the game's services record (GameServices.h).
// Without a provider each call does nothing (or answers "no video"), so a round runs the same
// with or without them.
#include <functional>
#include <string>

#include "game/core/GameServices.h"

namespace nuxa {

class PlayServices {
public:
    // Rewarded video: ask for one to be loaded; whether one is ready; show it. onReward runs
    // when the player earns the reward, onClosed when the video is closed (after onReward, or
    // alone when closed early). ShowRewardedAd is false when there is no ad component.
    static void RequestRewardedAd() { Services().ads->Load(); }
    static bool RewardedAdLoaded() { return Services().ads->IsLoaded(); }
    static bool ShowRewardedAd(std::function<void()> onReward, std::function<void()> onClosed) {
        return Services().ads->Show(std::move(onReward), std::move(onClosed));
    }
    // Analytics: one-argument and two-argument SendHeatMap, and SendHeatMapControl.
    static void Report(const std::string& name) { Services().analytics->Report(name); }
    static void Report(const std::string& name, const std::string& value) {
        Services().analytics->Report(name, value);
    }
    static void ReportControl(const std::string& name, const std::string& value) {
        Services().analytics->ReportControl(name, value);
    }
};

}  // namespace nuxa
