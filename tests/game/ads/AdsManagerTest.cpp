/*
 * Plays the two ad managers, and the rewarded show that PlayServices offers the round, against a
 * local ad network. The fixture puts process-wide ad, audio, screen and settings state into a
 * known form and adds input to a harness whose frames the tests step by hand. A scene load creates
 * a manager, a step starts it, and about a second of steps loads its video; a running show is then
 * ended by clicking its skip or close button. Results are read from callbacks, handler counts and
 * captured log lines, so the log texts are part of what is checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/Harness.h"
#include "engine/app/MainThreadQueue.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "game/ads/AdsManager.h"
#include "game/ads/SecondAdsManager.h"
#include "game/core/DeploymentSettings.h"
#include "game/play/PlayServices.h"
#include "services/ads/Advertisement.h"
#include "services/ads/LocalAdNetwork.h"
#include "services/ads/MobileAds.h"

namespace nuxa {
namespace {

constexpr const char* kLoaded = "HandleRewardedAdLoaded event received";
constexpr const char* kOpening = "HandleRewardedAdOpening event received";
constexpr const char* kClosed = "HandleRewardedAdClosed event received";

class AdsManagerTest : public ::testing::Test {
protected:
    AdsManagerTest() {
        // The queue is emptied before the resets below, so work left in it by an earlier test
        // cannot disturb the state they set.
        MainThreadQueue::Drain();
        Application::SetScreenSize(540, 960);
        AudioMixer::Main().Reset();
        GameServices::Reset();
        ads::LocalAdNetwork::Configure({});
        ads::Advertisement::Reset();
        ads::MobileAds::Reset();
        // The ids must be in force before a test loads a scene, because the managers pass them to
        // their networks as they come up. Tests read the same strings back.
        DeploymentSettings settings;
        settings.ads.appId = "test-app";
        settings.ads.rewardedAdUnitId = "test-unit";
        settings.ads.secondGameId = "test-game";
        DeploymentSettings::Use(settings);
        harness.GetEngine().AddSystem<InputSystem>();
        input = &harness.GetEngine().AddSystem<InputInjector>();
    }
    // This body runs before the harness member is destroyed, so the test's scene still exists
    // while the shared state is put back.
    ~AdsManagerTest() override {
        Application::SetScreenSize(1080, 1920);
        AudioMixer::Main().Reset();
        ads::LocalAdNetwork::Configure({});
        DeploymentSettings::Forget();
    }

    // A scene holding one object with the component (the way the start-up scene holds them).
    template <typename T>
    void LoadSceneWith(const std::string& scene, const std::string& object) {
        harness.LoadScene(scene, [object](Scene& s) { s.CreateObject(object).AddComponent<T>(); });
    }

    // The manager of a started scene, its first video loaded.
    AdsManager& StartedManager() {
        LoadSceneWith<AdsManager>("Entry", "Ads");
        // The manager creates its video object only in its first frame. Without this step the
        // condition below would dereference a null rewardedAd.
        harness.Step();
        // EXPECT, not ASSERT: a gtest ASSERT returns without a value, which a function returning a
        // reference cannot do.
        EXPECT_TRUE(harness.StepUntil([] { return AdsManager::instance->rewardedAd->IsLoaded(); }, 200));
        return *AdsManager::instance;
    }

    // Scenes with one component each: the first stays the instance across the loads.
    template <typename T>
    void ExpectFirstKept(const std::string& prefix) {
        // With the prefix "Ads" the kept object is "AdsFirst" and each later one "AdsSecond", so a
        // lookup by name tells which of them survived.
        const std::string kept = prefix + "First", duplicate = prefix + "Second";
        LoadSceneWith<T>("Entry", kept);
        harness.Step();
        T* first = T::instance;
        // A failed ASSERT leaves only this helper, not the calling test, but it prevents the
        // dereference of first on the next line.
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(&first->gameObject(), GameObject::Find(kept));
        for (const char* scene : {"Main", "InGame"}) {
            SCOPED_TRACE(scene);
            LoadSceneWith<T>(scene, duplicate);
            harness.Step();
            EXPECT_EQ(T::instance, first);
            EXPECT_NE(GameObject::Find(kept), nullptr) << "kept across the scene load";
            EXPECT_EQ(GameObject::Find(duplicate), nullptr) << "the duplicate destroyed its object";
        }
    }

    // Presses a button by name and steps until the injector is idle, then two frames more so that
    // the effects of the click have happened when the caller checks. False means the injector did
    // not accept the name; callers assert on it, since a show left open would spoil the steps that
    // follow.
    bool Click(const std::string& name) {
        if (!input->Click(name)) return false;
        harness.StepUntil([&] { return input->Idle(); }, 600);
        harness.StepFrames(2);
        return true;
    }

    Harness harness;
    InputInjector* input = nullptr;
};

TEST_F(AdsManagerTest, FirstComponentIsKeptAndADuplicateRemovesItself) {
    {
        SCOPED_TRACE("AdsManager");
        ExpectFirstKept<AdsManager>("Ads");
    }
    {
        SCOPED_TRACE("SecondAdsManager");
        ExpectFirstKept<SecondAdsManager>("SecondAds");
    }
    EXPECT_EQ(ads::Advertisement::gameId(), "test-game");
    EXPECT_TRUE(ads::Advertisement::testMode()) << "true when the scene does not set it";
}

TEST_F(AdsManagerTest, StartsTheNetworkAndLoadsOneVideo) {
    LogCapture log;
    LoadSceneWith<AdsManager>("Entry", "Ads");
    EXPECT_TRUE(ads::MobileAds::IsInitialized()) << "initialised when it wakes";
    // Waking initialises the network but creates no video yet; that comes with the first step.
    EXPECT_EQ(AdsManager::instance->rewardedAd, nullptr);
    harness.Step();
    EXPECT_EQ(ads::MobileAds::AppId(), "test-app");
    ASSERT_NE(AdsManager::instance->rewardedAd, nullptr);
    EXPECT_EQ(AdsManager::instance->rewardedAd->AdUnitId(), "test-unit");
    harness.StepSeconds(1.1);
    EXPECT_TRUE(AdsManager::instance->rewardedAd->IsLoaded());
    EXPECT_EQ(log.Count(kLoaded), 1u);
}

TEST_F(AdsManagerTest, ReplacesTheVideoOnlyWhileItIsNotLoaded) {
    LogCapture log;
    LoadSceneWith<AdsManager>("Entry", "Ads");
    harness.Step();
    AdsManager& ads = *AdsManager::instance;
    // A weak pointer watches the object without keeping it alive; a shared one would make the
    // expired() check below fail.
    std::weak_ptr<ads::RewardedAd> first = ads.rewardedAd;
    int firstEvents = 0;
    ads.rewardedAd->OnAdLoaded += [&](ads::RewardedAd&) { ++firstEvents; };

    // A load takes more than 0.6 s and at most 1.1 s. The first is replaced at 0.5 s; at 1.1 s it
    // would have finished, but its replacement is only 0.6 s old and still loading. At 1.6 s the
    // replacement is 1.1 s old and loaded.
    harness.StepSeconds(0.5);
    ads.CreateAndLoadRewardedAd();  // the first load is still running
    EXPECT_TRUE(first.expired()) << "the first object is dropped with its handlers";
    harness.StepSeconds(0.6);
    EXPECT_FALSE(ads.rewardedAd->IsLoaded()) << "the new object loads from the start";
    harness.StepSeconds(0.5);
    ASSERT_TRUE(ads.rewardedAd->IsLoaded());
    EXPECT_EQ(firstEvents, 0);
    EXPECT_EQ(log.Count(kLoaded), 1u);

    // Holding the loaded object also keeps its address from being reused, so equal pointers below
    // really mean the same video.
    auto loaded = ads.rewardedAd;
    ads.CreateAndLoadRewardedAd();
    ads.CreateAndLoadRewardedAd();
    EXPECT_EQ(ads.rewardedAd, loaded);
    // Longer than a whole load, so a load started by either call above would have logged a second
    // line by now.
    harness.StepSeconds(1.5);
    EXPECT_EQ(log.Count(kLoaded), 1u) << "a loaded video is kept, not loaded again";
}

TEST_F(AdsManagerTest, ShowThenReloadTheSameObjectAndRewardOnlyAtTheEnd) {
    AdsManager& ads = StartedManager();
    // Capturing starts after the first video has loaded, so its lines are not among those counted
    // here.
    LogCapture log;
    auto shown = ads.rewardedAd;
    int rewards = 0;
    // A caller's handler, in the shape the screens use: it detaches itself, then grants.
    const void* screen = &rewards;
    shown->OnUserEarnedReward.Add(screen, [&, screen](ads::RewardedAd& ad, const ads::Reward&) {
        ad.OnUserEarnedReward.Remove(screen);
        ++rewards;
    });

    ads.ShowRewardedAd();
    EXPECT_EQ(ads.rewardedAd, shown);
    EXPECT_FALSE(shown->IsLoaded()) << "a crash now would find the continue button off";
    ads.CreateAndLoadRewardedAd();  // what that crash asks for: the reloading object is replaced
    auto reloading = ads.rewardedAd;
    EXPECT_NE(reloading, shown);
    // Without this the manager would go on with the replacement, while the show and its events
    // belong to the first object.
    ads.rewardedAd = shown;  // keep following the shown object for the rest of this test
    harness.Step();
    EXPECT_EQ(log.Count(kOpening), 1u);
    harness.StepSeconds(1.1);
    EXPECT_TRUE(shown->IsLoaded()) << "the next video arrived in the same object during the show";

    // With the 1.1 s already played, the show is now just over 5.1 s in, late enough for the close
    // button.
    harness.StepSeconds(4);
    ASSERT_TRUE(Click("AdCloseButton"));
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(log.Count("HandleRewardedAdRewarded event received for 1 Reward"), 1u);
    EXPECT_EQ(log.Count(kClosed), 1u);
    const auto lines = log.Lines();
    // Gives the index of the first line equal to the whole text, or the number of lines when there
    // is none. The counts above check that both lines exist, so comparing the two positions
    // compares their order.
    auto at = [&](const char* line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
    EXPECT_LT(at("HandleRewardedAdRewarded event received for 1 Reward"), at(kClosed));
}

TEST_F(AdsManagerTest, ShowWithoutAVideoShowsNothingAndLoads) {
    ads::LocalAdSettings settings;
    // No request is filled, and this is configured before the manager starts so that its very
    // first load fails too.
    settings.fillRate = 0;
    ads::LocalAdNetwork::Configure(settings);
    LogCapture log;
    LoadSceneWith<AdsManager>("Entry", "Ads");
    harness.StepSeconds(1.2);
    AdsManager& ads = *AdsManager::instance;
    EXPECT_EQ(
        log.Count("HandleRewardedAdFailedToLoad event received with message: No fill: the network has no ad "
                  "to show right now"),
        1u);
    int rewards = 0;
    ads.rewardedAd->OnUserEarnedReward += [&](ads::RewardedAd&, const ads::Reward&) { ++rewards; };
    ads.ShowRewardedAd();
    EXPECT_TRUE(ads.rewardedAd->IsLoading());
    harness.StepSeconds(1.2);
    EXPECT_EQ(log.Count(kOpening), 0u);
    EXPECT_EQ(log.Count("HandleRewardedAdFailedToLoad"), 2u);
    EXPECT_FALSE(ads::LocalAdNetwork::IsShowing());
    EXPECT_EQ(rewards, 0);
    // One handler is the manager's own and one is the test's. A count of two also shows that the
    // failed video was reloaded in place, since a new object would have lost the test's handler.
    EXPECT_EQ(ads.rewardedAd->OnUserEarnedReward.Count(), 2u) << "the caller's handler stays attached";
}

TEST_F(AdsManagerTest, LoadAdsLogsAndLoadsOnlyWhenNotLoaded) {
    AdsManager& ads = StartedManager();
    LogCapture log;
    ads.LoadAds();
    EXPECT_FALSE(log.Contains("LoadAd(request)"));
    // Showing uses up the loaded video, which puts the manager in the state where LoadAds has to
    // act.
    ads.ShowRewardedAd();
    ads.LoadAds();
    EXPECT_EQ(log.Lines().front(), " ---this.rewardedAd.LoadAd(request)------;");
    // Ends the show so that the test does not finish with a video still open.
    ASSERT_TRUE(Click("AdSkipButton"));
}

TEST_F(AdsManagerTest, RewardLineWritesTheAmountAsADecimal) {
    struct Case {
        double amount;
        const char* type;
        const char* line;
    };
    const Case cases[] = {
        {1, "Reward", "HandleRewardedAdRewarded event received for 1 Reward"},
        {2.5, "Coins", "HandleRewardedAdRewarded event received for 2.5 Coins"},
        {10, "Stars", "HandleRewardedAdRewarded event received for 10 Stars"},
    };
    AdsManager& ads = StartedManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        LogCapture log;
        // The handler is called directly, so amounts and types can be tried that no show has to
        // produce. The capture is new for each case and holds just this call's line.
        ads.HandleUserEarnedReward(*ads.rewardedAd, {c.type, c.amount});
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
    }
}

TEST_F(AdsManagerTest, AWatchedVideoGrantsExactlyOneRewardInEitherOrderOfItsEvents) {
    struct Case {
        const char* order;
        bool rewardAfterClose;
    };
    for (const Case c : {Case{"reward, then close", false}, Case{"close, then reward", true}}) {
        SCOPED_TRACE(c.order);
        ads::LocalAdSettings settings;
        settings.rewardAfterClose = c.rewardAfterClose;
        ads::LocalAdNetwork::Configure(settings);
        AdsManager& manager = StartedManager();
        auto ad = manager.rewardedAd;
        int watched = 0, closes = 0, skipped = 0, next = 0;

        PlayServices::ShowRewardedAd([&] { ++watched; }, [&] { ++closes; });
        harness.StepSeconds(5.1);
        ASSERT_TRUE(Click("AdCloseButton"));
        // In the second case the reward comes after the close, so a few more frames are given
        // before counting.
        harness.StepFrames(3);
        EXPECT_EQ(watched, 1);
        EXPECT_EQ(closes, 1);

        // A skipped video grants nothing, and its handler must not take the next video's reward.
        ASSERT_TRUE(harness.StepUntil([&] { return PlayServices::RewardedAdLoaded(); }, 200));
        // A skip leaves this handler attached in case a reward comes late. The next show must take
        // it off, or its reward would count here as well.
        PlayServices::ShowRewardedAd([&] { ++skipped; }, nullptr);
        harness.StepSeconds(1);
        ASSERT_TRUE(Click("AdSkipButton"));
        ASSERT_TRUE(harness.StepUntil([&] { return PlayServices::RewardedAdLoaded(); }, 200));
        PlayServices::ShowRewardedAd([&] { ++next; }, nullptr);
        harness.StepSeconds(5.1);
        ASSERT_TRUE(Click("AdCloseButton"));
        harness.StepFrames(3);
        EXPECT_EQ(watched, 1) << "the first show granted once only";
        EXPECT_EQ(skipped, 0);
        EXPECT_EQ(next, 1);
        EXPECT_EQ(ad->OnUserEarnedReward.Count(), 1u) << "only the manager's logging handler is left";

        // The manager survives scene loads, so it has to be gone before the next case; otherwise
        // that case's new component would count as the duplicate and remove itself.
        Destroy(&manager.gameObject());
        harness.Step();
    }
}

TEST_F(AdsManagerTest, TheRoundSeesTheVideoThroughPlayServices) {
    LoadSceneWith<AdsManager>("Entry", "Ads");
    harness.Step();
    EXPECT_FALSE(PlayServices::RewardedAdLoaded());
    harness.StepSeconds(1.1);
    ASSERT_TRUE(PlayServices::RewardedAdLoaded());
    auto ad = AdsManager::instance->rewardedAd;

    struct Case {
        const char* close;
        int rewards;
    };
    for (const Case c : {Case{"AdSkipButton", 0}, Case{"AdCloseButton", 1}}) {
        SCOPED_TRACE(c.close);
        // Returns at once in the first case; in the second it waits for the video that the
        // previous show began to reload.
        harness.StepUntil([&] { return PlayServices::RewardedAdLoaded(); }, 200);
        int rewards = 0, closes = 0;
        PlayServices::ShowRewardedAd([&] { ++rewards; }, [&] { ++closes; });
        // One second is still inside the video, where it can be skipped; after 5.1 s it has been
        // watched and offers the close button.
        harness.StepSeconds(c.rewards ? 5.1 : 1);
        ASSERT_TRUE(Click(c.close));
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(closes, 1);
        // Only the manager's own logging handlers are left, and after a skip the show's reward
        // handler, in case the network reports a reward late; the next video's opening takes it.
        EXPECT_EQ(ad->OnUserEarnedReward.Count(), c.rewards ? 1u : 2u);
        EXPECT_EQ(ad->OnAdClosed.Count(), 1u);
        EXPECT_EQ(ad->OnAdFailedToShow.Count(), 1u);
    }
    // A second show while the first runs has nothing to show: it attaches nothing.
    harness.StepUntil([&] { return PlayServices::RewardedAdLoaded(); }, 200);
    int rewards = 0;
    PlayServices::ShowRewardedAd([&] { ++rewards; }, nullptr);
    // Adding 10 makes a wrong call visible in the total: 1 means that only the first show granted,
    // while 10 or 11 would mean that the second did too.
    PlayServices::ShowRewardedAd([&] { rewards += 10; }, nullptr);
    EXPECT_EQ(ad->OnUserEarnedReward.Count(), 2u);
    harness.StepSeconds(5.1);
    ASSERT_TRUE(Click("AdCloseButton"));
    EXPECT_EQ(rewards, 1);

    Destroy(&AdsManager::instance->gameObject());
    harness.Step();
    // The test still holds the video through ad, so false comes from the missing manager and not
    // from a freed object.
    EXPECT_FALSE(PlayServices::ShowRewardedAd(nullptr, nullptr)) << "the video goes with the manager";
}

TEST_F(AdsManagerTest, SecondNetworkResults) {
    LoadSceneWith<SecondAdsManager>("Entry", "SecondAds");
    SecondAdsManager& second = *SecondAdsManager::instance;
    int successes = 0;
    // Each result is passed straight to the close handler. Only Finished calls the callback, a
    // missing callback is tolerated, and a null line means that nothing may be logged.
    struct Case {
        ads::ShowResult result;
        bool callback;
        int successes;
        const char* line;
    };
    const Case cases[] = {
        {ads::ShowResult::Finished, true, 1, nullptr},
        {ads::ShowResult::Finished, false, 0, nullptr},
        {ads::ShowResult::Skipped, true, 0, "Skipped"},
        {ads::ShowResult::Failed, true, 0, "Faild"},
    };
    for (const Case& c : cases) {
        successes = 0;
        // The lambda is wrapped explicitly because a lambda and nullptr have no common type for
        // the conditional operator.
        second.OnSuccessfullAds = c.callback ? std::function<void()>([&] { ++successes; }) : nullptr;
        LogCapture log;
        second.OnRewardedAdClosed(c.result);
        EXPECT_EQ(successes, c.successes);
        EXPECT_EQ(log.Lines(), c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
    }

    successes = 0;
    second.OnSuccessfullAds = [&] { ++successes; };
    // No time has been stepped since the scene loaded, so no video can be ready. The same call
    // after 1.1 s does show one.
    second.ShowReward_Ad([&](ads::ShowResult r) { second.OnRewardedAdClosed(r); });  // not ready yet: nothing
    EXPECT_FALSE(ads::LocalAdNetwork::IsShowing());
    harness.StepSeconds(1.1);
    second.ShowReward_Ad([&](ads::ShowResult r) { second.OnRewardedAdClosed(r); });
    EXPECT_TRUE(ads::LocalAdNetwork::IsShowing());
    harness.StepSeconds(5.1);
    ASSERT_TRUE(Click("AdCloseButton"));
    EXPECT_EQ(successes, 1);
}

TEST_F(AdsManagerTest, ReloadAdsLoadsTheRewardedPlacementWhenTheDefaultIsNotReady) {
    ads::LocalAdSettings settings;
    settings.fillRate = 0;
    settings.placements = {};
    ads::LocalAdNetwork::Configure(settings);
    LoadSceneWith<SecondAdsManager>("Entry", "SecondAds");
    // Starting up may already have queued requests, so only the difference is checked. No time
    // passes between the two readings, so none of them can finish in between.
    const int before = ads::LocalAdNetwork::PendingCount();
    SecondAdsManager::instance->ReloadAds();
    EXPECT_EQ(ads::LocalAdNetwork::PendingCount(), before + 1);
}

}  // namespace
}  // namespace nuxa
