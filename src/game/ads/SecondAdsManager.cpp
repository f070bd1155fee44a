/*
 * Starts the second ad network when the component wakes, then lets the network's own ready state
 * decide whether a video is shown or loaded. A request to show a placement that is not ready is
 * dropped without a log line, and a reward callback passed with it never runs.
 */
#include "game/ads/SecondAdsManager.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "game/core/DeploymentSettings.h"

namespace nuxa {

void SecondAdsManager::Awake() {
    // A later copy leaves here, before the network call, so it does not initialise the network
    // again.
    if (instance && instance != this) {
        Destroy(&gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
    gameId = DeploymentSettings::Current().ads.secondGameId;
    ads::Advertisement::Initialize(gameId, testMode);
}

void SecondAdsManager::OnDestroy() {
    // Without this check, the end of a duplicate would clear the pointer to the surviving manager.
    if (instance == this) instance = nullptr;
}

void SecondAdsManager::ReloadAds() {
    if (ads::Advertisement::isInitialized() && !ads::Advertisement::IsReady()) {
        ads::Advertisement::Load(Rewarded_Video);
    }
}

void SecondAdsManager::ShowVideo_Ad() {
    if (ads::Advertisement::IsReady(Video_Ad)) ads::Advertisement::Show(Video_Ad);
}

void SecondAdsManager::ShowReward_Ad(std::function<void(ads::ShowResult)> callback) {
    if (ads::Advertisement::IsReady(Rewarded_Video))
        ads::Advertisement::Show(Rewarded_Video, std::move(callback));
}

void SecondAdsManager::OnRewardedAdClosed(ads::ShowResult result) {
    switch (result) {
        case ads::ShowResult::Finished:
            if (OnSuccessfullAds) OnSuccessfullAds();
            break;
        case ads::ShowResult::Skipped:
            Log::Info("Skipped");
            break;
        case ads::ShowResult::Failed:
            Log::Info("Faild");
            break;
    }
}

}  // namespace nuxa
