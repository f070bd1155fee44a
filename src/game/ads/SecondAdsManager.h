#pragma once
// Wraps the second rewarded-video network (placements, show results). Lives for the whole run
// under the same rule as AdsManager: the first one is `instance` and is kept across scene
// loads, a later one destroys its own object. The network is initialised when it wakes, with
// the deployment's game id and `testMode`; set the scene-editable fields before the object
// becomes active for them to count at that moment.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "services/ads/Advertisement.h"

namespace nuxa {

class SecondAdsManager : public Component {
public:
    static inline SecondAdsManager* instance = nullptr;

    // Called when a rewarded video of this network is watched to the end.
    std::function<void()> OnSuccessfullAds;
    bool testMode = true;
    std::string Video_Ad = "video";
    std::string Rewarded_Video = "rewardedVideo";

    void Awake() override;
    void OnDestroy() override;

    // Loads Rewarded_Video when the network is initialised and its default placement is not ready.
    void ReloadAds();
    void ShowVideo_Ad();
    void ShowReward_Ad(std::function<void(ads::ShowResult)> callback);
    // A show result handler: Finished calls OnSuccessfullAds; Skipped and Failed are logged.
    void OnRewardedAdClosed(ads::ShowResult result);

private:
    std::string gameId;
};

}  // namespace nuxa
