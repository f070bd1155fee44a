/*
 * Runs the life of the rewarded video, from claiming the single instance to loading and showing.
 * Awake claims `instance` and registers the provider a round uses; Start passes the app id and
 * requests the first video. The event handlers here only write to the log, so rewards depend on
 * handlers that callers attach to rewardedAd.
 */
#include "game/ads/AdsManager.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/text/NumberText.h"
#include "game/core/DeploymentSettings.h"
#include "services/ads/MobileAds.h"

namespace nuxa {
namespace {

ads::AdRequest EmptyRequest() {
    return ads::AdRequest::Builder().Build();
}

// The shortest text that reads back as the same number: 1 is "1", 2.5 is "2.5".
std::string Decimal(double value) {
    char buffer[64];
    auto [end, error] = NumberToChars(buffer, buffer + sizeof buffer, value);
    // If the conversion fails, std::to_string steps in with six decimals, so 2.5 would read
    // "2.500000".
    return error == std::errc{} ? std::string(buffer, end) : std::to_string(value);
}

}  // namespace

void AdsManager::Awake() {
    // A duplicate leaves before ConnectPlay, so the first manager's provider stays registered.
    if (instance && instance != this) {
        Destroy(&gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
    ads::MobileAds::Initialize([](const ads::InitializationStatus&) {});
    // Comes after `instance` is set, because the provider finds the manager through it on each
    // call.
    ConnectPlay();
}

void AdsManager::Start() {
    ads::MobileAds::Initialize(DeploymentSettings::Current().ads.appId);
    CreateAndLoadRewardedAd();
}

void AdsManager::OnDestroy() {
    // A destroyed duplicate must not withdraw the provider or clear the pointer of the surviving
    // manager.
    if (instance != this) return;
    DisconnectPlay();
    instance = nullptr;
}

void AdsManager::CreateAndLoadRewardedAd() {
    // Keeps a loaded video together with the handlers callers have put on it.
    if (rewardedAd && rewardedAd->IsLoaded()) return;
    rewardedAd = std::make_shared<ads::RewardedAd>(DeploymentSettings::Current().ads.rewardedAdUnitId);
    ads::RewardedAd& ad = *rewardedAd;
    // The handlers go on before LoadAd, so they are in place for whatever the load reports.
    ad.OnAdLoaded.Add(this, [this](ads::RewardedAd& s) { HandleRewardedAdLoaded(s); });
    ad.OnAdFailedToLoad.Add(this, [this](ads::RewardedAd& s, const ads::AdErrorEventArgs& a) {
        HandleRewardedAdFailedToLoad(s, a);
    });
    ad.OnAdOpening.Add(this, [this](ads::RewardedAd& s) { HandleRewardedAdOpening(s); });
    ad.OnAdFailedToShow.Add(this, [this](ads::RewardedAd& s, const ads::AdErrorEventArgs& a) {
        HandleRewardedAdFailedToShow(s, a);
    });
    ad.OnUserEarnedReward.Add(
        this, [this](ads::RewardedAd& s, const ads::Reward& r) { HandleUserEarnedReward(s, r); });
    ad.OnAdClosed.Add(this, [this](ads::RewardedAd& s) { HandleRewardedAdClosed(s); });
    ad.LoadAd(EmptyRequest());
}

void AdsManager::ShowRewardedAd() {
    if (!rewardedAd) {
        // Called before Start made the first object: there is nothing to show yet.
        CreateAndLoadRewardedAd();
        return;
    }
    if (rewardedAd->IsLoaded()) rewardedAd->Show();
    // Reuses the object instead of making a new one, so handlers attached for the video just shown
    // can still receive its reward and close events.
    rewardedAd->LoadAd(EmptyRequest());
}

// Unlike CreateAndLoadRewardedAd, this keeps an existing object that is not loaded, and so keeps
// its handlers.
void AdsManager::LoadAds() {
    if (!rewardedAd) {
        CreateAndLoadRewardedAd();
        return;
    }
    if (rewardedAd->IsLoaded()) return;
    Log::Info(" ---this.rewardedAd.LoadAd(request)------;");
    rewardedAd->LoadAd(EmptyRequest());
}

void AdsManager::HandleRewardedAdLoaded(ads::RewardedAd&) {
    Log::Info("HandleRewardedAdLoaded event received");
}

// Starts no retry; the next load waits for a call to one of the loading methods or ShowRewardedAd.
void AdsManager::HandleRewardedAdFailedToLoad(ads::RewardedAd&, const ads::AdErrorEventArgs& args) {
    Log::Info("HandleRewardedAdFailedToLoad event received with message: " + args.Message);
}

void AdsManager::HandleRewardedAdOpening(ads::RewardedAd&) {
    Log::Info("HandleRewardedAdOpening event received");
}

void AdsManager::HandleRewardedAdFailedToShow(ads::RewardedAd&, const ads::AdErrorEventArgs& args) {
    Log::Info("HandleRewardedAdFailedToShow event received with message: " + args.Message);
}

void AdsManager::HandleUserEarnedReward(ads::RewardedAd&, const ads::Reward& reward) {
    Log::Info("HandleRewardedAdRewarded event received for " + Decimal(reward.Amount) + " " + reward.Type);
}

// Requests nothing, since ShowRewardedAd already asked for the next video right after Show.
void AdsManager::HandleRewardedAdClosed(ads::RewardedAd&) {
    Log::Info("HandleRewardedAdClosed event received");
}

}  // namespace nuxa
