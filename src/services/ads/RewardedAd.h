#pragma once
// A rewarded video of the ad network for one ad unit, the way game code uses it:
//   auto ad = std::make_shared<RewardedAd>(adUnitId);
//   ad->OnUserEarnedReward.Add(this, [this](RewardedAd&, const Reward& r) { ... });
//   ad->LoadAd(AdRequest::Builder().Build());
//   if (ad->IsLoaded()) ad->Show();
// Every event is raised later on the main thread, from the frame's main-thread step (2), never
// inside the call that caused it. Dropping the object drops its handlers: nothing it still had
// coming is raised.
//
// States: not loaded -> loading -> loaded -> shown. Show takes the loaded video (IsLoaded turns
// false at once), so a second Show finds nothing to show; LoadAd may run while a video shows and
// fetches the next one into the same object. Only one video shows at a time on the network.
// A video watched to the end raises OnUserEarnedReward, then OnAdClosed (or the other way round
// when the local network is set so); one closed early raises only OnAdClosed.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "services/ads/AdTypes.h"

namespace nuxa::ads {

class RewardedAd {
public:
    explicit RewardedAd(std::string adUnitId);
    ~RewardedAd();
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    const std::string& AdUnitId() const { return adUnitId; }

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded; }
    bool IsLoading() const { return loading; }
    void Show();

    Event<RewardedAd&> OnAdLoaded;
    Event<RewardedAd&, const AdErrorEventArgs&> OnAdFailedToLoad;
    Event<RewardedAd&> OnAdOpening;
    Event<RewardedAd&, const AdErrorEventArgs&> OnAdFailedToShow;
    Event<RewardedAd&, const Reward&> OnUserEarnedReward;
    Event<RewardedAd&> OnAdClosed;

private:
    // Runs fn on the main thread later, if this object still exists then.
    void Deliver(std::function<void(RewardedAd&)> fn);
    void Complete(uint64_t load, bool filled);
    void Closed(bool watchedToEnd);

    std::string adUnitId;
    bool loaded = false;
    bool loading = false;
    uint64_t loadNumber = 0;  // only the latest LoadAd may complete
    std::shared_ptr<RewardedAd*> self;
};

}  // namespace nuxa::ads
