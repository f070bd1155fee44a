// Going to the background in the middle of a round: the mode's pause screen comes up, the music
// stops, and coming back leaves the round paused until the player goes on.
#include "engine/audio/AudioSource.h"
#include "engine/platform/AppLifecycle.h"
#include "game/core/SoundManager.h"
#include "game/online/ZelmoraAnalyticsHelper.h"
#include "game/play/RoundFixture.h"
#include "game/play/screens/GenericUIScript.h"
#include "game/play/screens/RoundScreens.h"

namespace nuxa::test {
namespace {

// Plays an endless round and then a mission, sends the lifecycle notifications as the platform
// would, and watches the pause panel, the music and Time::timeScale. AppLifecycle keeps its state
// across tests, so the fixture resets it on both sides.
class BackgroundPauseTest : public RoundTest {
protected:
    BackgroundPauseTest() {
        AppLifecycle::Reset();
        manager->gameObject().AddComponent<ZelmoraAnalyticsHelper>();
        harness.Step();
    }
    ~BackgroundPauseTest() override { AppLifecycle::Reset(); }
    bool PauseShown() {
        // Missions and endless rounds have separate pause panels, so the mode picks which one is
        // checked.
        const auto& panel =
            IngameManagers::IsMission() ? Round().Screens->PauseMissionUI : Round().Screens->PauseUI;
        return panel && panel->gameObject().activeSelf();
    }
};

TEST_F(BackgroundPauseTest, ARunningRoundPausesItselfAndWaits) {
    for (bool mission : {false, true}) {
        SCOPED_TRACE(mission ? "mission" : "endless");
        mission ? StartMission("Planet_1_Level_2") : StartEndless();
        AppLifecycle::NotifyPaused(true);
        AppLifecycle::NotifyPaused(false);
        // Until the first tap the round has not begun, so going away and back must leave the time
        // scale at 1.
        EXPECT_FALSE(PauseShown()) << "a round that had not started was paused";
        EXPECT_EQ(Time::timeScale, 1);

        Tap();
        // Without a sound manager the music checks are skipped and the pause is still tested.
        AudioSource* music = manager->SoundManager ? manager->SoundManager->MainSound.Get() : nullptr;
        if (music) music->Play();
        AppLifecycle::NotifyPaused(true);
        harness.Step();
        EXPECT_TRUE(PauseShown());
        EXPECT_EQ(Time::timeScale, 0);
        if (music) {
            EXPECT_FALSE(music->isPlaying());
        }
        AppLifecycle::NotifyPaused(false);
        // Thirty frames give a delayed resume the chance to show itself.
        harness.StepFrames(30);
        EXPECT_TRUE(PauseShown()) << "coming back resumed the round by itself";
        EXPECT_EQ(Time::timeScale, 0);
    }
}

}  // namespace
}  // namespace nuxa::test
