// Start-up of the push, social and analytics-platform layers.
#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "game/online/OnSignalManager.h"
#include "services/push/AnalyticsPlatform.h"
#include "services/push/PushNotifications.h"
#include "services/push/SocialSdk.h"

namespace nuxa::test {
namespace {

// The three services keep their state in statics that outlive a harness, so they are reset before
// and after each test; otherwise the counts would carry over.
class OnSignalTest : public ::testing::Test {
protected:
    OnSignalTest() { ResetAll(); }
    ~OnSignalTest() override { ResetAll(); }
    static void ResetAll() {
        SocialSdk::Reset();
        PushNotifications::Reset();
        AnalyticsPlatform::Reset();
    }
    // Run can be called more than once in a test. The scene is loaded anew each time while the
    // services keep their state, as on a second visit to the scene.
    void Run(const std::string& appId = "6f1c2b3a-1d2e-4f50-8a9b-0c1d2e3f4a5b") {
        // The identifier is captured by value, so the scene builder does not depend on this call's
        // parameter.
        harness.LoadScene("Entry", [appId](Scene&) {
            GameObject::Create("OnSignalManager").AddComponent<OnSignalManager>().OneSignalAppId = appId;
        });
        harness.StepFrames(3);
    }
    Harness harness;
};

TEST_F(OnSignalTest, StartsEveryServiceAndAnAlreadyStartedSdkIsOnlyActivated) {
    Run();
    EXPECT_EQ(SocialSdk::InitCount(), 1);
    EXPECT_EQ(SocialSdk::ActivateCount(), 1);
    EXPECT_TRUE(PushNotifications::Registered());
    EXPECT_EQ(PushNotifications::InFocusDisplaying(), PushNotifications::DisplayType::Notification);
    EXPECT_TRUE(AnalyticsPlatform::CollectionEnabled());
    EXPECT_TRUE(AnalyticsPlatform::AppCreated());
    PushNotifications::OpenNotification("{}");  // does nothing in the game

    // The SDK is already initialised from the first run, so the count stays at 1 and only the
    // activation count goes up to 2.
    Run();
    EXPECT_EQ(SocialSdk::InitCount(), 1) << "a second initialisation started";
    EXPECT_EQ(SocialSdk::ActivateCount(), 2);
}

// Two separate problems in one start: the missing dependency prevents the analytics app but not
// collection, and the malformed identifier prevents the push registration.
TEST_F(OnSignalTest, AMissingDependencyIsLoggedAndCollectionStillStarts) {
    // Set after the constructor's reset, which would undo it, and before Run, which reads it.
    AnalyticsPlatform::LocalStatus = AnalyticsPlatform::DependencyStatus::UnavailableUpdaterequired;
    LogCapture log;
    Run("not-a-guid");
    EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UnavailableUpdaterequired"));
    EXPECT_TRUE(AnalyticsPlatform::CollectionEnabled());
    EXPECT_FALSE(AnalyticsPlatform::AppCreated());
    EXPECT_FALSE(PushNotifications::Registered());
}

}  // namespace
}  // namespace nuxa::test
