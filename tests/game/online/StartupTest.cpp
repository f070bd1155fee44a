// The start-up sequence of "Entry": its state table, the loading bar and the consent.
#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/TestReset.h"
#include "game/core/InitializerManager.h"
#include "game/core/PrivacyPolicyUI.h"
#include "game/online/OnlineFixture.h"

namespace nuxa {
namespace {

using InitEnum = MetaData::InitEnum;

// A start-up manager with a bar, a status line, both logos and no backend.
class StartupTable : public ::testing::Test {
protected:
    // Main is registered as a bare counter and Entry as a small hand-built scene, so the manager
    // runs without the real menu. Loading Entry here makes start valid before a test body begins.
    // TestReset runs first and again in the destructor, to keep shared state from passing between
    // tests.
    StartupTable() {
        TestReset();
        harness.WithStandardSystems();
        harness.Scenes().Register("Main", [this](Scene&) { ++mainLoads; });
        harness.Scenes().Register("Entry", [this](Scene& scene) {
            // Kept across loads, as the real one is from the sign-in on.
            GameObject& object = scene.CreateObject("Initializer");
            DontDestroyOnLoad(object);
            start = &object.AddComponent<InitializerManager>();
            start->InitializerLoading = &scene.CreateObject("Bar", &object).AddComponent<Image>();
            start->InitializerLoading->fillAmount = 0;
            start->ConnectionStatusTxt = &scene.CreateObject("Status", &object).AddComponent<Text>();
            start->companeylogo = &scene.CreateObject("Company", &object).AddComponent<Image>();
            start->gamelogo = &scene.CreateObject("Game", &object).AddComponent<Image>();
            start->gamelogo->gameObject().SetActive(false);
        });
        harness.Scenes().LoadSceneImmediately("Entry");
    }
    ~StartupTable() override { TestReset(); }

    float Fill() const { return start->InitializerLoading->fillAmount; }

    Harness harness;
    // Not owned. Loading Entry again points it at the new manager, so a pointer copied from it
    // earlier would refer to the old one.
    InitializerManager* start = nullptr;
    int mainLoads = 0;
};

// Each row enters a state by hand and runs one step: the state must change within the call, while
// the bar fills over the time that follows.
TEST_F(StartupTable, EachStateMovesOnAndFillsAsTheTableSays) {
    struct Case {
        InitEnum from, to;
        float fill;  // added over the next 0.5 s
    };
    // From a sign-in the path is ConnectionByServer, DataPlayerFromDivice, DataFileSaves, Ready,
    // which adds 0.1 + 0 + 0.1 = 0.2 before Ready fills the rest. None and NeverComplete stay
    // where they are and add nothing.
    const Case cases[] = {
        {InitEnum::ConnectionByServer, InitEnum::DataPlayerFromDivice, 0.1f},
        {InitEnum::DataPlayerFromDivice, InitEnum::DataFileSaves, 0},
        {InitEnum::DataFileSaves, InitEnum::Ready, 0.1f},
        {InitEnum::WorldLoaded, InitEnum::Prepare, 0.2f},
        {InitEnum::Prepare, InitEnum::Ready, 0.1f},
        {InitEnum::None, InitEnum::None, 0},
        {InitEnum::NeverComplete, InitEnum::NeverComplete, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MetaData::Name(c.from));
        start->InitializerLoading->fillAmount = 0;
        start->InitializeEnum = c.from;
        start->Initializer();
        EXPECT_EQ(start->InitializeEnum, c.to);
        if (c.fill > 0) {
            // The line names the state just entered, not the one that was left.
            EXPECT_EQ(start->ConnectionStatusTxt->text, MetaData::Name(c.to));
        }
        harness.StepSeconds(0.5);
        EXPECT_NEAR(Fill(), c.fill, 1e-6);
        // Stop the chain the finished step starts, so the next case begins alone.
        start->InitializeEnum = InitEnum::None;
        // Slightly longer than the half second of a fill, so a pending step runs out while the
        // state is None.
        harness.StepSeconds(0.6);
    }
    // Two rows end in Ready, but the state is set to None before a pass in Ready could ask for
    // Main.
    EXPECT_EQ(mainLoads, 0);
}

TEST_F(StartupTable, TheGameLogoReplacesTheCompanyLogoAfterTheSignIn) {
    start->InitializeEnum = InitEnum::DataFileSaves;
    start->Initializer();
    EXPECT_FALSE(start->companeylogo->gameObject().activeSelf());
    EXPECT_TRUE(start->gamelogo->gameObject().activeSelf());
}

TEST_F(StartupTable, ReadyFillsTheRestUntilExactlyFullAndRequestsMainOnce) {
    struct Case {
        const char* name;
        InitEnum state;
        float fill;
    };
    // The second value rounds to the largest float below 1, where a remainder is easily lost. In
    // the third, 0.9 plus the 0.2 of WorldLoaded would be 1.1, and the bar must still end at 1.
    const Case cases[] = {
        {"the usual remainder", InitEnum::Ready, 0.4f},
        {"a hair below full", InitEnum::Ready, 1.0f - 6e-8f},
        {"a step past full", InitEnum::WorldLoaded, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mainLoads = 0;
        // A new manager for each row, because LoadScenesRequested is still true on the one before.
        // The fill is set after the load, which puts the bar back to 0.
        harness.Scenes().LoadSceneImmediately("Entry");
        start->InitializerLoading->fillAmount = c.fill;
        start->InitializeEnum = c.state;
        start->Initializer();
        harness.StepSeconds(4);
        // Compared exactly and not with a tolerance, since a bar stuck a hair below full is one of
        // the cases.
        EXPECT_EQ(Fill(), 1.0f);
        EXPECT_EQ(mainLoads, 1);
        // Another pass in Ready with the bar full requests nothing more.
        start->Initializer();
        harness.StepSeconds(1);
        EXPECT_EQ(mainLoads, 1);
        EXPECT_TRUE(start->LoadScenesRequested());
    }
}

// Runs the Entry scene with the fixture's backend, where StartupTable drives the manager alone.
class StartupRun : public testing::OnlineFixture {};

TEST_F(StartupRun, AFirstStartWaitsForConsentAndTheNextStartSkipsIt) {
    StartServer();
    StartEntry(false);
    harness.StepSeconds(5);
    PrivacyPolicyUI& policy = *Startup().Policy;
    EXPECT_TRUE(policy.gameObject().activeInHierarchy());
    EXPECT_EQ(Startup().InitializeEnum, MetaData::InitEnum::ConnectionByServer);
    EXPECT_EQ(Startup().Fill(), 0.0f);
    // Consent comes before traffic: five seconds in, the state and the bar have not moved and no
    // request has gone out.
    EXPECT_TRUE(flaky->Sent().empty());

    ASSERT_TRUE(harness.GetEngine().GetSystem<InputInjector>()->Click("PrivacyBtn"));
    ASSERT_TRUE(RunUntilMain());
    EXPECT_EQ(PlayerPrefs::GetString(MetaData::ConstVariable::FilesSetting::PrivcyPolicy), "1");
    EXPECT_FALSE(policy.gameObject().activeInHierarchy());
    EXPECT_EQ(Startup().Fill(), 1.0f);
    harness.Step();  // the usage counters sent on entering the menu get their answer

    // PlayerPrefs is left open on purpose here, since the stored consent is what the second start
    // has to find.
    harness.Scenes().DestroyAll();
    mainLoads = 0;
    StartServer();
    StartEntry(false);
    harness.Step();
    EXPECT_FALSE(Startup().Policy->gameObject().activeInHierarchy());
    EXPECT_TRUE(RunUntilMain());
}

TEST_F(StartupRun, TheStatusLineShowsTheStepsButNeverTheFirstState) {
    StartServer();
    StartEntry();
    std::vector<std::string> shown;
    // The condition is also the sampler: it notes the text when it differs from the last one
    // noted, so a state shown for many frames appears once.
    ASSERT_TRUE(harness.StepUntil([&] {
        const std::string& text = Startup().ConnectionStatusTxt->text;
        if (!text.empty() && (shown.empty() || shown.back() != text)) shown.push_back(text);
        return mainLoads > 0;
    }));
    // ConnectionByServer is missing because the line is written on moving to a state, and the
    // start-up begins in that one.
    EXPECT_EQ(shown, (std::vector<std::string>{"DataPlayerFromDivice", "DataFileSaves", "Ready"}));
    // Time for a second request for Main to show up, if there were one.
    harness.StepSeconds(2);
    EXPECT_EQ(mainLoads, 1);
    EXPECT_EQ(Startup().Fill(), 1.0f);
}

}  // namespace
}  // namespace nuxa
