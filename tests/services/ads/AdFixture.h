#pragma once
// A headless engine with a 540 x 960 screen, input through the real path, and a local ad
// network with known settings; events of an ad are recorded in order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/app/MainThreadQueue.h"
#include "engine/audio/AudioMixer.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/ui/EventSystem.h"
#include "services/ads/Advertisement.h"
#include "services/ads/LocalAdNetwork.h"
#include "services/ads/RewardedAd.h"

namespace nuxa::test {

class AdTest : public ::testing::Test {
protected:
    AdTest() {
        MainThreadQueue::Drain();  // nothing left over from an earlier test's engine
        Application::SetScreenSize(540, 960);
        AudioMixer::Main().Reset();
        ads::LocalAdNetwork::Configure({});
        ads::Advertisement::Reset();
        harness.GetEngine().AddSystem<InputSystem>();
        input = &harness.GetEngine().AddSystem<InputInjector>();
    }
    ~AdTest() override {
        Application::SetScreenSize(1080, 1920);
        AudioMixer::Main().Reset();
        ads::LocalAdNetwork::Configure({});
        ads::Advertisement::Reset();
    }

    static bool Clickable(const std::string& name) { return EventSystem::LocateClickable(name).has_value(); }

    // Clicks by name and plays the click out; false when nothing of that name can be clicked.
    bool Click(const std::string& name) {
        if (!input->Click(name)) return false;
        harness.StepUntil([&] { return input->Idle(); }, 600);
        harness.StepFrames(2);
        return true;
    }

    // Every event of the ad as a line ("loaded", "reward Reward 1", ...), with the thread it
    // ran on and whether it ran inside a call of the test.
    struct Recorder {
        std::vector<std::string> events;
        std::vector<double> times;
        bool offMainThread = false;
        bool insideCall = false;
        bool calling = false;
        std::thread::id main = std::this_thread::get_id();

        void Note(std::string line) {
            offMainThread |= std::this_thread::get_id() != main;
            insideCall |= calling;
            events.push_back(std::move(line));
            times.push_back(Time::realtimeExact);
        }
        void Attach(ads::RewardedAd& ad) {
            ad.OnAdLoaded += [this](ads::RewardedAd&) { Note("loaded"); };
            ad.OnAdFailedToLoad += [this](ads::RewardedAd&, const ads::AdErrorEventArgs& e) {
                Note("failed to load: " + e.Message);
            };
            ad.OnAdOpening += [this](ads::RewardedAd&) { Note("opening"); };
            ad.OnAdFailedToShow += [this](ads::RewardedAd&, const ads::AdErrorEventArgs& e) {
                Note("failed to show: " + e.Message);
            };
            ad.OnUserEarnedReward += [this](ads::RewardedAd&, const ads::Reward& r) {
                Note("reward " + r.Type + " " + std::to_string(static_cast<int>(r.Amount)));
            };
            ad.OnAdClosed += [this](ads::RewardedAd&) { Note("closed"); };
        }
    };

    // A rewarded ad with a recorder, loaded (default settings: 1 s, always fills).
    std::shared_ptr<ads::RewardedAd> LoadedAd(Recorder& recorder) {
        auto ad = std::make_shared<ads::RewardedAd>("unit");
        recorder.Attach(*ad);
        ad->LoadAd(ads::AdRequest::Builder().Build());
        EXPECT_TRUE(harness.StepUntil([&] { return ad->IsLoaded(); }, 200));
        recorder.events.clear();
        recorder.times.clear();
        return ad;
    }

    Harness harness;
    InputInjector* input = nullptr;
};

}  // namespace nuxa::test
