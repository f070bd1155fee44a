// AdsManager's side of PlayServices: how a round asks for, tests and shows the rewarded video.
#include <memory>

#include "game/ads/AdsManager.h"
#include "game/play/PlayServices.h"
#include "services/ads/LocalAdNetwork.h"

namespace nuxa {

void AdsManager::ConnectPlay() {
    PlayServices::LoadRewardedAd = [] {
        if (instance) instance->CreateAndLoadRewardedAd();
    };
    PlayServices::IsRewardedAdLoaded = [] {
        return instance && instance->rewardedAd && instance->rewardedAd->IsLoaded();
    };
    PlayServices::ShowRewardedAd = [](std::function<void()> onReward, std::function<void()> onClosed) {
        if (!instance) return;
        std::shared_ptr<ads::RewardedAd> ad = instance->rewardedAd;
        // Handlers go on only for a video that will show, and all of them come off when this
        // show is over: one left behind would grant a later video's reward a second time.
        if (ad && ad->IsLoaded() && !ads::LocalAdNetwork::IsShowing() && (onReward || onClosed)) {
            struct Tokens {
                Event<>::Token reward = 0, closed = 0, failed = 0;
            };
            auto tokens = std::make_shared<Tokens>();
            std::weak_ptr<ads::RewardedAd> weak = ad;
            auto detach = [weak, tokens] {
                if (auto held = weak.lock()) {
                    held->OnUserEarnedReward.RemoveToken(tokens->reward);
                    held->OnAdClosed.RemoveToken(tokens->closed);
                    held->OnAdFailedToShow.RemoveToken(tokens->failed);
                }
            };
            tokens->reward =
                ad->OnUserEarnedReward.Add([weak, tokens, onReward](ads::RewardedAd&, const ads::Reward&) {
                    if (auto held = weak.lock()) held->OnUserEarnedReward.RemoveToken(tokens->reward);
                    if (onReward) onReward();
                });
            tokens->closed = ad->OnAdClosed.Add([detach, onClosed](ads::RewardedAd&) {
                detach();
                if (onClosed) onClosed();
            });
            tokens->failed = ad->OnAdFailedToShow.Add(
                [detach](ads::RewardedAd&, const ads::AdErrorEventArgs&) { detach(); });
        }
        instance->ShowRewardedAd();
    };
}

void AdsManager::DisconnectPlay() {
    PlayServices::LoadRewardedAd = nullptr;
    PlayServices::IsRewardedAdLoaded = nullptr;
    PlayServices::ShowRewardedAd = nullptr;
}

}  // namespace nuxa
