/*
 * Drives the placement-based ad service on a headless engine, from loading through showing to the
 * result its callback receives. Initializing starts the loads, a show answers on a later frame
 * instead of inside the call, and a rewarded ad already on screen makes a placement's show fail.
 * The fixture resets the shared ad state around each test, and the tests step the harness to just
 * before or just after the 1 s load and the 5 s video.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "services/ads/AdFixture.h"

namespace nuxa::test {
namespace {

using ads::Advertisement;
using ads::ShowResult;

TEST_F(AdTest, PlacementsLoadAtInitializeAndShowWithResults) {
    EXPECT_FALSE(Advertisement::IsReady("rewardedVideo"));
    Advertisement::Load("rewardedVideo");  // before Initialize: nothing
    harness.StepSeconds(1.2);
    EXPECT_FALSE(Advertisement::IsReady("rewardedVideo"));

    // The load takes 1 s from here: at 0.9 s nothing is ready, at 1.1 s the placement is.
    Advertisement::Initialize("game-1", true);
    EXPECT_TRUE(Advertisement::isInitialized());
    harness.StepSeconds(0.9);
    EXPECT_FALSE(Advertisement::IsReady());
    harness.StepSeconds(0.2);
    EXPECT_TRUE(Advertisement::IsReady());
    EXPECT_TRUE(Advertisement::IsReady("rewardedVideo"));
    EXPECT_FALSE(Advertisement::IsReady("banner")) << "never loaded";

    std::vector<ShowResult> results;
    auto record = [&](ShowResult r) { results.push_back(r); };
    // Only the first of these three shows opens. The two refusals arrive on the next step, while
    // the first result waits for its video to end.
    Advertisement::Show("rewardedVideo", record);
    Advertisement::Show("video", record);   // another video is showing
    Advertisement::Show("banner", record);  // not ready
    EXPECT_TRUE(results.empty()) << "results come later";
    harness.Step();
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed, ShowResult::Failed}));
    EXPECT_TRUE(Advertisement::isShowing());
    EXPECT_EQ(GameObject::Find("AdTag")->GetComponent<Text>()->text, "Test ad");
    EXPECT_FALSE(Advertisement::IsReady("rewardedVideo"));
    EXPECT_TRUE(Advertisement::IsReady("video")) << "a refused show keeps its video";

    // Past the 5 s video, so closing counts as Finished; the skip after 1 s below counts as
    // Skipped.
    harness.StepSeconds(5.1);
    ASSERT_TRUE(Click("AdCloseButton"));
    EXPECT_EQ(results.back(), ShowResult::Finished);

    // The shown placement fetches its next video by itself.
    harness.StepSeconds(1.1);
    EXPECT_TRUE(Advertisement::IsReady("rewardedVideo"));
    Advertisement::Show("rewardedVideo", record);
    harness.StepSeconds(1);
    ASSERT_TRUE(Click("AdSkipButton"));
    EXPECT_EQ(results.back(), ShowResult::Skipped);
    // Two refusals, one Finished and one Skipped: one result for each of the four shows.
    EXPECT_EQ(results.size(), 4u);
    EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(AdTest, PlacementWithoutFillStaysNotReady) {
    ads::LocalAdSettings settings;
    settings.fillRate = 0;
    ads::LocalAdNetwork::Configure(settings);
    Advertisement::Initialize("game-1", false);
    harness.StepSeconds(2);
    EXPECT_FALSE(Advertisement::IsReady("rewardedVideo"));
    // Starts as a value the test doesn't expect, so Failed can only come from the callback.
    ShowResult result = ShowResult::Finished;
    Advertisement::Show("rewardedVideo", [&](ShowResult r) { result = r; });
    harness.Step();
    EXPECT_EQ(result, ShowResult::Failed);
    EXPECT_FALSE(Advertisement::isShowing());
}

TEST_F(AdTest, BothNetworksShareOneScreen) {
    Recorder recorder;
    auto ad = LoadedAd(recorder);
    Advertisement::Initialize("game-1", false);
    harness.StepSeconds(1.1);
    ad->Show();
    ShowResult result = ShowResult::Finished;
    Advertisement::Show("video", [&](ShowResult r) { result = r; });
    harness.Step();
    EXPECT_EQ(result, ShowResult::Failed);
    EXPECT_EQ(GameObject::Find("AdTag")->GetComponent<Text>()->text, "Ad");
}

}  // namespace
}  // namespace nuxa::test
