/*
 * Turns the local network's answers into events posted to the main-thread queue, so a handler runs
 * after the call that caused it has returned. LoadAd leads to Complete, and Show to Closed,
 * through callbacks that hold only a weak pointer to self, which expires with the ad. The load
 * number ties an answer to its request, and the loaded flag is what Show spends.
 */
#include "services/ads/RewardedAd.h"

#include "engine/app/MainThreadQueue.h"
#include "services/ads/LocalAdNetwork.h"

namespace nuxa::ads {

RewardedAd::RewardedAd(std::string id) : adUnitId(std::move(id)), self(std::make_shared<RewardedAd*>(this)) {}

RewardedAd::~RewardedAd() = default;

void RewardedAd::Deliver(std::function<void(RewardedAd&)> fn) {
    std::weak_ptr<RewardedAd*> weak = self;
    MainThreadQueue::Post([weak, fn = std::move(fn)] {
        if (auto alive = weak.lock()) fn(**alive);
    });
}

void RewardedAd::LoadAd(const AdRequest& /*request*/) {
    // Two quick calls get numbers 1 and 2: answer 1 is then dropped, and loading stays true until
    // answer 2. A video loaded earlier can still be shown meanwhile.
    const uint64_t load = ++loadNumber;
    loading = true;
    std::weak_ptr<RewardedAd*> weak = self;
    const bool requested = LocalAdNetwork::RequestFill(adUnitId, [weak, load](bool filled) {
        if (auto alive = weak.lock()) (*alive)->Complete(load, filled);
    });
    if (!requested) {
        loading = false;
        Deliver([](RewardedAd& ad) { ad.OnAdFailedToLoad(ad, {"Ad network is not running"}); });
    }
}

void RewardedAd::Complete(uint64_t load, bool filled) {
    // The number is compared when the posted function runs, so a LoadAd made between the answer
    // and its delivery still replaces it.
    Deliver([load, filled](RewardedAd& ad) {
        if (load != ad.loadNumber) return;  // a later LoadAd replaced this one
        ad.loading = false;
        if (filled) {
            ad.loaded = true;
            ad.OnAdLoaded(ad);
        } else {
            ad.OnAdFailedToLoad(ad, {"No fill: the network has no ad to show right now"});
        }
    });
}

void RewardedAd::Show() {
    if (!loaded) {
        Deliver([](RewardedAd& ad) { ad.OnAdFailedToShow(ad, {"The ad is not loaded"}); });
        return;
    }
    std::weak_ptr<RewardedAd*> weak = self;
    const bool playing = LocalAdNetwork::PlayVideo(false, [weak](bool watchedToEnd) {
        if (auto alive = weak.lock()) (*alive)->Closed(watchedToEnd);
    });
    if (!playing) {
        Deliver([](RewardedAd& ad) { ad.OnAdFailedToShow(ad, {"Another ad is already showing"}); });
        return;
    }
    // Spent only once the video plays; a refused Show leaves it loaded for another try.
    loaded = false;
    Deliver([](RewardedAd& ad) { ad.OnAdOpening(ad); });
}

void RewardedAd::Closed(bool watchedToEnd) {
    const LocalAdSettings& settings = LocalAdNetwork::Settings();
    const bool rewardFirst = !settings.rewardAfterClose;
    if (!rewardFirst) Deliver([](RewardedAd& ad) { ad.OnAdClosed(ad); });
    if (watchedToEnd) {
        // Copied at close, so a Configure before delivery does not change the reward.
        Reward reward{settings.rewardType, settings.rewardAmount};
        Deliver([reward](RewardedAd& ad) { ad.OnUserEarnedReward(ad, reward); });
    }
    if (rewardFirst) Deliver([](RewardedAd& ad) { ad.OnAdClosed(ad); });
}

}  // namespace nuxa::ads
