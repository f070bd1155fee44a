// AdsManager as the game's rewarded video (GameServices): how a round asks for, tests and shows it.
#include <memory>

#include "game/ads/AdsManager.h"
#include "game/core/GameServices.h"
#include "services/ads/LocalAdNetwork.h"

namespace nuxa {

namespace {

class AdsVideo : public RewardedVideoService {
public:
    void Load() override {
        if (AdsManager::instance) AdsManager::instance->CreateAndLoadRewardedAd();
    }
    bool IsLoaded() const override {
        AdsManager* instance = AdsManager::instance;
        return instance && instance->rewardedAd && instance->rewardedAd->IsLoaded();
    }
    bool Show(std::function<void()> onReward, std::function<void()> onClosed) override;
};

bool AdsVideo::Show(std::function<void()> onReward, std::function<void()> onClosed) {
    AdsManager* instance = AdsManager::instance;
    if (!instance) return true;
    std::shared_ptr<ads::RewardedAd> ad = instance->rewardedAd;
    // Handlers go on only for a video that will show. The network may report the reward
    // before or after the close, so the close leaves the reward handler on; it comes off when
    // it has granted (once), when the show fails, or when this object opens its next video,
    // whose reward is not this show's to grant.
    if (ad && ad->IsLoaded() && !ads::LocalAdNetwork::IsShowing() && (onReward || onClosed)) {
        struct Tokens {
            Event<>::Token reward = 0, closed = 0, failed = 0, nextOpening = 0;
        };
        auto tokens = std::make_shared<Tokens>();
        std::weak_ptr<ads::RewardedAd> weak = ad;
        auto detachAll = [weak, tokens] {
            if (auto held = weak.lock()) {
                held->OnUserEarnedReward.RemoveToken(tokens->reward);
                held->OnAdClosed.RemoveToken(tokens->closed);
                held->OnAdFailedToShow.RemoveToken(tokens->failed);
                held->OnAdOpening.RemoveToken(tokens->nextOpening);
            }
        };
        tokens->reward =
            ad->OnUserEarnedReward.Add([weak, tokens, onReward](ads::RewardedAd&, const ads::Reward&) {
                if (auto held = weak.lock()) held->OnUserEarnedReward.RemoveToken(tokens->reward);
                if (onReward) onReward();
            });
        tokens->closed = ad->OnAdClosed.Add([weak, tokens, detachAll, onClosed](ads::RewardedAd&) {
            if (auto held = weak.lock()) {
                held->OnAdClosed.RemoveToken(tokens->closed);
                held->OnAdFailedToShow.RemoveToken(tokens->failed);
                tokens->nextOpening = held->OnAdOpening.Add([detachAll](ads::RewardedAd&) { detachAll(); });
            }
            if (onClosed) onClosed();
        });
        tokens->failed = ad->OnAdFailedToShow.Add(
            [detachAll](ads::RewardedAd&, const ads::AdErrorEventArgs&) { detachAll(); });
    }
    instance->ShowRewardedAd();
    return true;
}

}  // namespace

void AdsManager::ConnectPlay() {
    auto provider = std::make_shared<AdsVideo>();
    video = provider.get();
    GameServices::Provide<RewardedVideoService>(&GameServices::ads, std::move(provider));
}

void AdsManager::DisconnectPlay() {
    GameServices::Withdraw<RewardedVideoService>(&GameServices::ads, video);
    video = nullptr;
}

}  // namespace nuxa
