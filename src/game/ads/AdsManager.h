#pragma once
// Keeps one rewarded video of the ad network loaded, shows it on request and loads the next.
// Lives for the whole run: the first AdsManager becomes `instance` and its object is kept
// across scene loads; one that wakes while an instance exists destroys its own object.
//
// Callers (crash and result screens) attach their own handler to rewardedAd's
// OnUserEarnedReward, call ShowRewardedAd, and grant the reward only from that event; they
// decide whether to offer a video from rewardedAd->IsLoaded(). rewardedAd is replaced only by
// CreateAndLoadRewardedAd while it is absent or not loaded, and a replaced object goes with
// every handler attached to it. The ad network raises all events later on the main thread.
#include <memory>

#include "engine/core/Component.h"
#include "services/ads/RewardedAd.h"

namespace nuxa {

class RewardedVideoService;

class AdsManager : public Component {
public:
    static inline AdsManager* instance = nullptr;

    std::shared_ptr<ads::RewardedAd> rewardedAd;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Makes sure a rewarded video is loaded or loading.
    void CreateAndLoadRewardedAd();
    // Shows the video when it is loaded, then in every case loads the same object again.
    void ShowRewardedAd();
    // Loads into the current object when it is not loaded.
    void LoadAds();

    void HandleRewardedAdLoaded(ads::RewardedAd& sender);
    void HandleRewardedAdFailedToLoad(ads::RewardedAd& sender, const ads::AdErrorEventArgs& args);
    void HandleRewardedAdOpening(ads::RewardedAd& sender);
    void HandleRewardedAdFailedToShow(ads::RewardedAd& sender, const ads::AdErrorEventArgs& args);
    void HandleUserEarnedReward(ads::RewardedAd& sender, const ads::Reward& reward);
    void HandleRewardedAdClosed(ads::RewardedAd& sender);

private:
    // The round's view of the ads (PlayServices), while this is the instance.
    void ConnectPlay();
    void DisconnectPlay();
    const RewardedVideoService* video = nullptr;  // what it put into the services record
};

}  // namespace nuxa
