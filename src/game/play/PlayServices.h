#pragma once
// What a round asks of the services that sit outside play: the rewarded video of the ad
// component and the analytics reports. Each entry does nothing (or answers "no video") until the
// component that provides it sets it, so a round runs the same with or without them.
#include <functional>
#include <string>

namespace nuxa {

class PlayServices {
public:
    // Rewarded video: ask for one to be loaded; whether one is ready; show it. onReward runs
    // when the player earns the reward, onClosed when the video is closed (after onReward, or
    // alone when closed early).
    static inline std::function<void()> LoadRewardedAd;
    static inline std::function<bool()> IsRewardedAdLoaded;
    static inline std::function<void(std::function<void()> onReward, std::function<void()> onClosed)>
        ShowRewardedAd;

    // Analytics: one-argument and two-argument SendHeatMap, and SendHeatMapControl.
    static inline std::function<void(const std::string& name)> SendHeatMap;
    static inline std::function<void(const std::string& name, const std::string& value)> SendHeatMapValue;
    static inline std::function<void(const std::string& name, const std::string& value)> SendHeatMapControl;

    static void RequestRewardedAd() {
        if (LoadRewardedAd) LoadRewardedAd();
    }
    static bool RewardedAdLoaded() { return IsRewardedAdLoaded && IsRewardedAdLoaded(); }
    static void Report(const std::string& name) {
        if (SendHeatMap) SendHeatMap(name);
    }
    static void Report(const std::string& name, const std::string& value) {
        if (SendHeatMapValue) SendHeatMapValue(name, value);
    }
    static void ReportControl(const std::string& name, const std::string& value) {
        if (SendHeatMapControl) SendHeatMapControl(name, value);
    }
    static void Reset() {
        LoadRewardedAd = nullptr;
        IsRewardedAdLoaded = nullptr;
        ShowRewardedAd = nullptr;
        SendHeatMap = nullptr;
        SendHeatMapValue = nullptr;
        SendHeatMapControl = nullptr;
    }
};

}  // namespace nuxa
