/*
 * Follows a rewarded ad through its life: load, show, countdown, reward or skip, close, and
 * reload. Ads report through events that are queued and raised on a later frame, so the tests act,
 * step the harness and then compare the recorder's ordered list with the exact events expected.
 * While a video is open it takes over the global time scale and the mixer's master volume, and
 * both must come back as they were. Two further tests cover the start of the ads library and the
 * reading of its settings text.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "services/ads/AdFixture.h"
#include "services/ads/AdVideoOverlay.h"
#include "services/ads/LocalAdSettings.h"
#include "services/ads/MobileAds.h"

namespace nuxa::test {
namespace {

using Events = std::vector<std::string>;

// Runs one load per row and checks when its single event is raised. The delay is measured on real
// time, and the event may come up to three frames after it.
TEST_F(AdTest, LoadEndsAfterTheDelayAsTheFillRateSays) {
    struct Case {
        double delay;
        double fillRate;
        const char* event;
    };
    // The zero-delay row matters most for the rule that events come later: even with nothing to
    // wait for, the load must not report inside LoadAd.
    const Case cases[] = {
        {1.0, 1.0, "loaded"},
        {0.5, 0.0, "failed to load: No fill: the network has no ad to show right now"},
        {0.0, 1.0, "loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event + std::string(" after ") + std::to_string(c.delay));
        ads::LocalAdSettings settings;
        settings.loadDelaySeconds = c.delay;
        settings.fillRate = c.fillRate;
        ads::LocalAdNetwork::Configure(settings);
        Recorder recorder;
        auto ad = std::make_shared<ads::RewardedAd>("unit");
        recorder.Attach(*ad);
        const double start = Time::realtimeExact;
        // While this flag is set, the recorder marks an event as raised inside the call. It wraps
        // LoadAd alone, so events during the later steps don't count.
        recorder.calling = true;
        ad->LoadAd({});
        recorder.calling = false;
        EXPECT_TRUE(ad->IsLoading());

        harness.StepUntil([&] { return !recorder.events.empty(); }, 600);
        ASSERT_EQ(recorder.events, Events{c.event});
        // Raised in the first frames after the delay, not before it.
        EXPECT_GE(recorder.times[0] + Time::kEpsilon, start + c.delay);
        EXPECT_LE(recorder.times[0], start + c.delay + 3 * harness.Dt());
        EXPECT_EQ(ad->IsLoaded(), c.fillRate > 0);
        EXPECT_FALSE(ad->IsLoading());
        EXPECT_FALSE(recorder.insideCall);
        // Longer than the longest delay in the table, so a second event from the same load would
        // have shown up by now.
        harness.StepSeconds(1.5);
        EXPECT_EQ(recorder.events.size(), 1u) << "one load, one event";
    }
}

// With a fill rate of 0.3, 200 loads should fill about 60 times. The bounds of 35 and 85 leave
// wide room around that, since the test is after a share and not an exact count.
TEST_F(AdTest, FillRateIsAShareOfLoadsAndRepeatsWithTheSeed) {
    ads::LocalAdSettings settings;
    settings.fillRate = 0.3;
    settings.loadDelaySeconds = 0.1;
    // Configures the network afresh on every run. That restarts the sequence of fill decisions, so
    // the second run must match the first load by load.
    auto fills = [&] {
        ads::LocalAdNetwork::Configure(settings);
        // Holds on to the ads until their state is read; all 200 loads are pending together and
        // end within the one 0.2 s wait.
        std::vector<std::shared_ptr<ads::RewardedAd>> loads;
        for (int i = 0; i < 200; ++i) {
            loads.push_back(std::make_shared<ads::RewardedAd>("unit"));
            loads.back()->LoadAd({});
        }
        harness.StepSeconds(0.2);
        std::vector<bool> filled;
        for (const auto& ad : loads) filled.push_back(ad->IsLoaded());
        return filled;
    };
    const std::vector<bool> first = fills();
    const auto count = std::count(first.begin(), first.end(), true);
    EXPECT_GT(count, 35);
    EXPECT_LT(count, 85);
    EXPECT_EQ(fills(), first);
}

// Plays a video to its end and closes it, checking the state before, during and after. The reward
// must come before the closed event, and both only after the close button is clicked.
TEST_F(AdTest, WatchedToTheEndFreezesMutesThenRewardsAndCloses) {
    Recorder recorder;
    auto ad = LoadedAd(recorder);
    Time::timeScale = 1;
    // A level other than the default 0, so that the check at the end tells a true restore from a
    // plain reset.
    ASSERT_TRUE(AudioMixer::Main().SetFloat("Master", -6));
    const double gameTime = Time::timeExact;
    const double opened = Time::realtimeExact;

    recorder.calling = true;
    ad->Show();
    recorder.calling = false;
    EXPECT_FALSE(ad->IsLoaded()) << "the shown video is used up";
    EXPECT_TRUE(recorder.events.empty()) << "nothing is raised inside Show";
    // The opening event, the freeze and the mute are all expected after this single frame.
    harness.Step();
    EXPECT_EQ(recorder.events, Events{"opening"});

    EXPECT_EQ(Time::timeScale, 0);
    float master = 0;
    AudioMixer::Main().GetFloat("Master", master);
    EXPECT_EQ(master, AudioMixer::kSilentDecibels);
    EXPECT_TRUE(ads::LocalAdNetwork::IsShowing());
    EXPECT_TRUE(Clickable("AdSkipButton"));
    EXPECT_FALSE(Clickable("AdCloseButton"));

    // The countdown runs on real time while the game stands still.
    harness.StepSeconds(4.9 - (Time::realtimeExact - opened));
    EXPECT_FALSE(Clickable("AdCloseButton"));
    EXPECT_EQ(GameObject::Find("AdCountdown")->GetComponent<Text>()->text, "Reward in 1");
    harness.StepSeconds(5.0 - (Time::realtimeExact - opened));
    // One more frame, so the overlay can swap the skip button for the close button once 5 s have
    // passed.
    harness.Step();
    EXPECT_TRUE(Clickable("AdCloseButton"));
    EXPECT_FALSE(Clickable("AdSkipButton"));
    // Game time has not moved at all in those 5 s, because the time scale was 0.
    EXPECT_EQ(Time::timeExact, gameTime);

    ASSERT_TRUE(Click("AdCloseButton"));
    EXPECT_EQ(recorder.events, (Events{"opening", "reward Reward 1", "closed"}));
    EXPECT_EQ(Time::timeScale, 1);
    AudioMixer::Main().GetFloat("Master", master);
    EXPECT_EQ(master, -6);
    EXPECT_FALSE(ads::LocalAdNetwork::IsShowing());
    EXPECT_FALSE(GameObject::Find("AdOverlay"));
    EXPECT_FALSE(recorder.offMainThread);
    EXPECT_FALSE(recorder.insideCall);
}

// Closing must put back the time scale found at the show, not 1: a game that was frozen before the
// video stays frozen after it.
TEST_F(AdTest, SkippedEarlyOnlyClosesAndRestoresThePreviousTimeScale) {
    Recorder recorder;
    auto ad = LoadedAd(recorder);
    Time::timeScale = 0;  // the crash froze play before the video
    ad->Show();
    harness.StepSeconds(2);
    ASSERT_TRUE(Click("AdSkipButton"));
    // 2 s and 4 s together pass the 5 s mark, so a countdown still running after the skip would
    // have added a reward by now.
    harness.StepSeconds(4);
    EXPECT_EQ(recorder.events, (Events{"opening", "closed"}));
    EXPECT_EQ(Time::timeScale, 0);
    // Starts at 1 so that the 0 below must have been read from the mixer.
    float master = 1;
    AudioMixer::Main().GetFloat("Master", master);
    EXPECT_EQ(master, 0);
}

// Three shows in one frame, with one winner. The second ad is refused because the screen is taken.
// The repeated show of the first fails as not loaded, since its video was used up by opening; that
// reason is reported even though a video is also showing.
TEST_F(AdTest, OneVideoAtATime) {
    Recorder a, b;
    auto first = LoadedAd(a);
    auto second = LoadedAd(b);
    first->Show();
    second->Show();
    first->Show();
    harness.Step();
    EXPECT_EQ(a.events, (Events{"opening", "failed to show: The ad is not loaded"}));
    EXPECT_EQ(b.events, Events{"failed to show: Another ad is already showing"});
    EXPECT_TRUE(second->IsLoaded()) << "a refused show keeps its video";

    // Ends the first video, which frees the screen. The second ad then opens without a new load,
    // as its refused show cost it nothing.
    ASSERT_TRUE(Click("AdSkipButton"));
    second->Show();
    harness.Step();
    EXPECT_EQ(b.events.back(), "opening");
}

// A failure keeps to the same rule as a success: nothing is raised inside Show, and the error
// arrives on the next frame on the main thread.
TEST_F(AdTest, ShowOfAnUnloadedAdFailsLaterOnTheMainThread) {
    Recorder recorder;
    auto ad = std::make_shared<ads::RewardedAd>("unit");
    recorder.Attach(*ad);
    recorder.calling = true;
    ad->Show();
    recorder.calling = false;
    EXPECT_TRUE(recorder.events.empty());
    harness.Step();
    EXPECT_EQ(recorder.events, Events{"failed to show: The ad is not loaded"});
    EXPECT_FALSE(ads::LocalAdNetwork::IsShowing());
    EXPECT_FALSE(recorder.offMainThread);
}

// An ad can load its next video while the current one plays. Times from the show: first load at 0
// s, second at 0.5 s, check at 1.4 s, check at 1.6 s. The first load would have ended at 1 s, so
// finding nothing at 1.4 s proves that it was replaced.
TEST_F(AdTest, ReloadDuringAShowFillsTheSameObjectAndLaterLoadsWin) {
    Recorder recorder;
    auto ad = LoadedAd(recorder);
    ad->Show();
    ad->LoadAd({});
    harness.StepSeconds(0.5);
    ad->LoadAd({});  // the earlier load is superseded: one loaded event, 1 s after this call
    harness.StepSeconds(0.9);
    EXPECT_FALSE(ad->IsLoaded());
    harness.StepSeconds(0.2);
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_TRUE(ads::LocalAdNetwork::IsShowing()) << "loaded while the first video still runs";
    EXPECT_EQ(recorder.events, (Events{"opening", "loaded"}));
}

// The only event counted is the first load. After the owner lets go of the ad, neither the pending
// reload nor the reward and close of the running video may reach its handlers, yet the video must
// still give back the time scale and the screen.
TEST_F(AdTest, ADroppedAdRaisesNothingAndItsVideoStillEnds) {
    int events = 0;
    auto ad = std::make_shared<ads::RewardedAd>("unit");
    ad->OnAdLoaded += [&](ads::RewardedAd&) { ++events; };
    ad->LoadAd({});
    harness.StepSeconds(1.2);
    ASSERT_TRUE(ad->IsLoaded());
    ad->OnAdClosed += [&](ads::RewardedAd&) { ++events; };
    ad->OnUserEarnedReward += [&](ads::RewardedAd&, const ads::Reward&) { ++events; };
    ad->Show();
    ad->LoadAd({});
    // Dropped with a video on screen and a load under way, the two places that could still call
    // back into the ad.
    ad.reset();
    harness.StepSeconds(5.2);
    ASSERT_TRUE(Click("AdCloseButton"));
    EXPECT_EQ(events, 1);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(ads::LocalAdNetwork::IsShowing());
}

// The close button appears 5 s after the show. The click at 3 s therefore finds nothing and is
// logged, and the one at 5.5 s closes the video with its reward.
TEST_F(AdTest, AnInputScriptClosesTheVideoByName) {
    Recorder recorder;
    auto ad = LoadedAd(recorder);
    const double t0 = Time::realtimeExact;
    ad->Show();
    // Script times count from the start of the run; the video opened at t0.
    auto script = InputScript::Parse(std::to_string(t0 + 3) + " click AdCloseButton\n" +
                                     std::to_string(t0 + 5.5) + " click AdCloseButton\n");
    ASSERT_TRUE(script.ok()) << script.error;
    LogCapture log;
    auto& player = harness.GetEngine().AddSystem<InputScriptPlayer>(script.commands);
    harness.StepUntil([&] { return player.Finished(); }, 1000);
    // The player may finish before its last click has taken effect, so a few more frames let the
    // closing events through.
    harness.StepFrames(3);
    EXPECT_EQ(log.Count("INPUT: click AdCloseButton matched nothing"), 1u) << "not there before 5 s";
    EXPECT_EQ(recorder.events, (Events{"opening", "reward Reward 1", "closed"}));
}

// Both calls get their own completion, on the next frame, although the library counts as
// initialized straight away. The second call gives no app id and must leave the first one in
// place.
TEST_F(AdTest, MobileAdsInitializeCompletesLater) {
    ads::MobileAds::Reset();
    int completions = 0;
    std::string appId;
    ads::MobileAds::Initialize("app-1", [&](const ads::InitializationStatus& s) {
        ++completions;
        appId = s.appId;
    });
    ads::MobileAds::Initialize([&](const ads::InitializationStatus&) { ++completions; });
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(ads::MobileAds::IsInitialized());
    harness.Step();
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(appId, "app-1");
    EXPECT_EQ(ads::MobileAds::AppId(), "app-1");
}

// Checks the reading of the settings text and the limits put on wild values.
TEST(LocalAdSettings, ReadFromTheSettingsText) {
    struct Case {
        const char* text;
        bool ok;
        double delay, fillRate, video;
    };
    // Fields left out keep their defaults of 1 s, fill rate 1 and 5 s of video, and unknown keys
    // are passed over. A field of the wrong type rejects the whole text. The zeros in the failing
    // rows are never compared.
    const Case cases[] = {
        {R"({})", true, 1, 1, 5},
        {R"({"title": "x", "localAdNetwork": {"fillRate": 0.25}})", true, 1, 0.25, 5},
        {R"({"localAdNetwork": {"loadDelaySeconds": 2.5, "videoSeconds": 3, "extra": true}})", true, 2.5, 1,
         3},
        {R"({"localAdNetwork": {"fillRate": "all"}})", false, 0, 0, 0},
        {R"(not json)", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        auto settings = ads::LocalAdSettings::FromSettingsJson(c.text);
        ASSERT_EQ(settings.has_value(), c.ok);
        if (!c.ok) {
            EXPECT_TRUE(log.Contains("ADS: ad network settings ignored"));
            continue;
        }
        EXPECT_EQ(settings->loadDelaySeconds, c.delay);
        EXPECT_EQ(settings->fillRate, c.fillRate);
        EXPECT_EQ(settings->videoSeconds, c.video);
    }
    // Values out of range are pulled to the nearest limit: a delay of -3 becomes 0, a fill rate of
    // 7 becomes 1.
    ads::LocalAdSettings wild;
    wild.loadDelaySeconds = -3;
    wild.fillRate = 7;
    const auto clamped = wild.Clamped();
    EXPECT_EQ(clamped.loadDelaySeconds, 0);
    EXPECT_EQ(clamped.fillRate, 1);
}

}  // namespace
}  // namespace nuxa::test
