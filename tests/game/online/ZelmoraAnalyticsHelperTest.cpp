// Usage counters and events: scene hook, second counters on game time, back keys, continues,
// the switch that turns it all off, and the application's background and quit notices.
#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/core/GameServices.h"
#include "game/core/Setting.h"
#include "game/online/ZelmoraAnalyticsHelper.h"
#include "game/play/PlayServices.h"
#include "game/world/ZelmoraCore.h"
#include "services/analytics/Analytics.h"

namespace nuxa::test {
namespace {

using Keys = MetaData::ConstVariable::Analytics;

// Keeps each write of the counters instead of sending it.
class NoteWrites : public BackendService {
public:
    // Holds a reference to the fixture's list, which therefore has to outlive this service.
    explicit NoteWrites(std::vector<ZelmoraAnalyticsHelper::Counters>& writes) : writes(writes) {}
    void UpdateAnalyticsData(const ZelmoraAnalyticsHelper::Counters& counters) override {
        // Stores a copy, so each entry keeps the counters as they were at that write.
        writes.push_back(counters);
    }

private:
    std::vector<ZelmoraAnalyticsHelper::Counters>& writes;
};

// The manager and the helper sit on one object kept across scene loads, so their counters run on
// from play to menu and back. Tests set the switch with On before loading a scene, then compare
// the live counters with the recorded writes.
class AnalyticsHelperTest : public ::testing::Test {
protected:
    AnalyticsHelperTest() {
        Analytics::Reset();
        AppLifecycle::Reset();
        GameServices::Reset();
        Input::Reset();
        harness.WithStandardSystems();
        input = &harness.GetEngine().AddSystem<InputInjector>();
        harness.Scenes().Register("InGame", [](Scene&) {});
        harness.Scenes().Register("Main", [](Scene&) {});
        harness.LoadScene("Entry", [this](Scene&) {
            GameObject& object = GameObject::Create("GameManager");
            DontDestroyOnLoad(object);
            manager = &object.AddComponent<GameManager>();
            helper = &object.AddComponent<ZelmoraAnalyticsHelper>();
        });
        // Must come after the GameServices::Reset above, which clears the services for this test.
        GameServices::Provide<BackendService>(&GameServices::backend, std::make_shared<NoteWrites>(writes));
        harness.Step();
    }
    // The setting, the time scale and the services are shared by the whole process, so what a test
    // changed is put back here.
    ~AnalyticsHelperTest() override {
        ZelmoraCore::CurrentSetting() = Setting{};
        Time::timeScale = 1;
        GameServices::Reset();
        AppLifecycle::Reset();
        Analytics::Reset();
    }

    // The extra step lets the first tick and the write that belong to the load happen before the
    // caller looks.
    void Load(const char* scene) {
        harness.Scenes().LoadSceneImmediately(scene);
        harness.Step();
    }
    void On(bool on) { ZelmoraCore::CurrentSetting().MiniAnalytics = on; }
    // The counters are a list of pairs in a fixed order, so the key is searched for. A write that
    // does not exist throws from at(), and an absent key gives a text that no counter would equal.
    std::string Written(const std::string& key, size_t write) {
        for (const auto& [k, v] : writes.at(write))
            if (k == key) return v;
        return "missing";
    }
    void BackKey() {
        input->Key(KeyCode::Escape);
        // Steps until the injected press has been played out, so presses in a row count
        // separately; 60 bounds the wait.
        harness.StepUntil([&] { return input->Idle(); }, 60);
    }

    Harness harness;
    InputInjector* input = nullptr;
    GameManager* manager = nullptr;
    ZelmoraAnalyticsHelper* helper = nullptr;
    std::vector<ZelmoraAnalyticsHelper::Counters> writes;
};

TEST_F(AnalyticsHelperTest, OffSendsNothingCountsNoSecondsButStillCountsBackKeys) {
    On(false);
    Load("InGame");
    harness.StepSeconds(3);
    BackKey();
    Load("Main");
    BackKey();
    BackKey();
    helper->SendHeatMap("Button-Endless");
    helper->SendHeatMap("SelectedControl", "Touch");
    manager->IncreaseContinue();
    AppLifecycle::NotifyPaused(true);
    AppLifecycle::NotifyQuitting();

    EXPECT_TRUE(Analytics::Events().empty());
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(helper->DurationInGame, 0);
    EXPECT_EQ(helper->DurationInMain, 0);
    EXPECT_EQ(manager->CountEndless, 0);
    // Back keys go to the counter of the current scene even with the switch off: one press in
    // play, two in the menu.
    EXPECT_EQ(helper->EscapeInGame, 1);
    EXPECT_EQ(helper->EscapeMain, 2);
}

// Loading play must do three things in order: tick the second counter, count the round, then
// write. The single recorded write therefore already holds 1 for both.
TEST_F(AnalyticsHelperTest, LoadingPlayTicksAtOnceCountsTheRoundAndWritesInOrder) {
    On(true);
    manager->GameMode = MetaData::GameMode::Mission;
    Load("InGame");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(Written(Keys::DuationInGame, 0), "1") << "the first tick must come before the write";
    EXPECT_EQ(Written(Keys::CountMission, 0), "1");
    const std::vector<std::string> order = {
        Keys::CountMission, Keys::CountEndless, Keys::CountContinue,      Keys::DuationInGame,
        Keys::EscapeInGame, Keys::EscapeMain,   Keys::CountAfterContinue, Keys::DurationInMain};
    // An ASSERT, because the loop below indexes both lists by the same position.
    ASSERT_EQ(writes[0].size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(writes[0][i].first, order[i]);

    // One tick came with the load and two more follow at 1 s and 2 s, which makes 3. The extra
    // half second keeps the check away from a tick.
    harness.StepSeconds(2.5);
    EXPECT_EQ(helper->DurationInGame, 3);
    Time::timeScale = 0;  // a crash or pause screen
    harness.StepSeconds(5);
    EXPECT_EQ(helper->DurationInGame, 3) << "seconds counted while play was frozen";
    Time::timeScale = 1;

    Load("Main");
    EXPECT_EQ(helper->DurationInMain, 1);
    harness.StepSeconds(2.5);
    EXPECT_EQ(helper->DurationInGame, 3) << "the play counter ran on in the menu";
    EXPECT_EQ(helper->DurationInMain, 3);
}

TEST_F(AnalyticsHelperTest, ContinueCountsOnAcrossRoundsAndNothingResets) {
    On(true);
    manager->GameMode = MetaData::GameMode::Endless;
    Load("InGame");
    harness.StepSeconds(1.5);
    // Seconds played before the first continue do not count here, although DurationInGame is
    // already running.
    EXPECT_EQ(helper->CountAfterContinue, 0);
    manager->IncreaseContinue();
    EXPECT_EQ(helper->CountContinue, 1);
    // One write came from loading play and one from the continue.
    EXPECT_EQ(writes.size(), 2u) << "a continue writes the counters";
    harness.StepSeconds(2);
    // The round is 1.5 s old at the continue, so the ticks at 2 s and 3 s fall after it.
    EXPECT_EQ(helper->CountAfterContinue, 2);
    const int inGame = helper->DurationInGame;

    Load("Main");
    Load("InGame");
    EXPECT_EQ(manager->CountEndless, 2);
    // The first tick of the second round adds one to the old total; the time spent in the menu
    // adds nothing.
    EXPECT_EQ(helper->DurationInGame, inGame + 1);
    EXPECT_EQ(helper->CountAfterContinue, 3) << "the second round's first tick counts after the continue";
    harness.StepSeconds(2);
    EXPECT_EQ(helper->CountAfterContinue, 5);
}

TEST_F(AnalyticsHelperTest, EventsCarryOneDataEntryAndBackgroundAndQuitWrite) {
    On(true);
    helper->SendHeatMap("Button-Score");
    helper->SendHeatMapControl("Control", "Slide");
    PlayServices::Report("Level", "Planet_1_Level_1");
    const auto& events = Analytics::Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "Button-Score");
    EXPECT_TRUE(events[0].data.empty());
    EXPECT_EQ(events[1].name, "Control");
    // The second argument becomes the key of the single data entry, with the value 1; an event
    // sent with a name alone has no data.
    EXPECT_EQ(events[1].data, (Analytics::Data{{"Slide", 1}}));
    EXPECT_EQ(events[2].data, (Analytics::Data{{"Planet_1_Level_1", 1}}));

    LogCapture log;
    AppLifecycle::NotifyPaused(true);
    AppLifecycle::NotifyPaused(true);  // still in the background: no second notice
    AppLifecycle::NotifyPaused(false);
    AppLifecycle::NotifyQuitting();
    EXPECT_EQ(log.Count("IsPause"), 1u);
    EXPECT_EQ(log.Count("IsQuit"), 1u);
    // One write for going to the background and one for quitting. The repeated pause and the
    // return write nothing.
    EXPECT_EQ(writes.size(), 2u);
}

}  // namespace
}  // namespace nuxa::test
