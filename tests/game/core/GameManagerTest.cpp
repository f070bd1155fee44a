// The long-lived game manager, its sound component and the following camera.
#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/TestReset.h"
#include "game/core/CameraController.h"
#include "game/core/GameManager.h"
#include "game/core/SoundManager.h"
#include "game/storage/ScurityCore.h"

namespace nuxa {
namespace {

using Keys = MetaData::ConstVariable::FilesSetting;

// Exercises a manager object that outlives scene loads: its loading panel, its sound switch and
// volume, a camera that follows the player, and the synthesized effect clips. The fixture clears
// shared static state before and after a test, and Make() builds the wired object and runs one
// frame. Tests then move time or scenes through the harness and read the outcome from the panel,
// the mixer and the stored preferences. What one manager leaves for the next passes through that
// store.
class GameManagerTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the harness already exists when the state is
    // reset, but the standard systems join it only afterwards and start from the cleared state.
    GameManagerTest() {
        TestReset();
        AudioMixer::Main().Reset();
        harness.WithStandardSystems();
    }
    // The body runs before the harness member is destroyed, so the reset happens while the engine
    // is still alive.
    ~GameManagerTest() override {
        TestReset();
        AudioMixer::Main().Reset();
    }

    // A game manager with its sound, as the start-up object carries them.
    GameManager& Make() {
        // All references are wired by hand before the Step, so the first frame already finds the
        // three sources and the hidden panel in place.
        GameObject& object = GameObject::Create("GameManager");
        DontDestroyOnLoad(object);
        auto& manager = object.AddComponent<GameManager>();
        auto& sound = object.AddComponent<SoundManager>();
        sound.MainSound = &object.AddComponent<AudioSource>();
        sound.ButtonSound = &object.AddComponent<AudioSource>();
        sound.CollisionSound = &object.AddComponent<AudioSource>();
        manager.SoundManager = &sound;
        GameObject& panel = GameObject::Create("Loading_Panel", &object);
        panel.SetActive(false);
        manager.Loading_Panel = &panel;
        harness.Step();
        return manager;
    }
    static float Master() {
        // No test expects 0 dB, so a lookup that left this value untouched would fail the
        // comparison with -20 or -6.
        float db = 0;
        AudioMixer::Main().GetFloat("Master", db);
        return db;
    }

    Harness harness;
};

TEST_F(GameManagerTest, LoadingPanelShowsForFifteenGameSecondsOrUntilHidden) {
    GameManager& manager = Make();
    EXPECT_EQ(GameManager::instance, &manager);
    manager.ShowOrHideLoadingPanel(true);
    EXPECT_TRUE(manager.Loading_Panel->activeSelf());
    harness.StepSeconds(3);
    manager.ShowOrHideLoadingPanel(false);
    EXPECT_FALSE(manager.Loading_Panel->activeSelf());
    // The first routine is still waiting; showing again and letting it end hides the panel at 15 s.
    harness.StepSeconds(5);
    // The panel is switched on directly, not through ShowOrHideLoadingPanel, so no second wait
    // begins that could be mistaken for the first one.
    manager.Loading_Panel->SetActive(true);
    // 3 + 5 + 6.9 = 14.9 s since the first request, just short of fifteen; the next 0.2 s crosses
    // it at 15.1 s.
    harness.StepSeconds(6.9);
    EXPECT_TRUE(manager.Loading_Panel->activeSelf());
    harness.StepSeconds(0.2);
    EXPECT_FALSE(manager.Loading_Panel->activeSelf());
}

TEST_F(GameManagerTest, LoadingTheRoundHidesTheLoadingPanelAndOtherScenesDoNot) {
    GameManager& manager = Make();
    harness.Scenes().Register("InGame", [](Scene&) {});
    harness.Scenes().Register("Other", [](Scene&) {});
    for (const char* scene : {"Other", "InGame"}) {
        SCOPED_TRACE(scene);
        manager.Loading_Panel->SetActive(true);
        harness.Scenes().LoadScene(scene);
        harness.Step();
        // The conversion to std::string makes this compare the text; two const char pointers would
        // be compared by address.
        EXPECT_EQ(manager.Loading_Panel->activeSelf(), std::string(scene) != "InGame");
    }
    int continues = 0;
    manager.ContinueCounter = [&] { ++continues; };
    manager.IncreaseContinue();
    EXPECT_EQ(continues, 1);
}

TEST_F(GameManagerTest, FirstStartPlaysAtMinusTwentyAndMutingIsRememberedThroughTheStore) {
    {
        GameManager& manager = Make();
        EXPECT_EQ(manager.SoundGame, MetaData::Sound::Enable);
        EXPECT_FLOAT_EQ(Master(), -20);
        EXPECT_FALSE(manager.SoundManager->MainSound->mute);
        ASSERT_EQ(manager.SoundManager->AllSound.size(), 3u);
        manager.SoundManager->Mute(true);
        EXPECT_EQ(GameManager::Scurity.Reading(Keys::SoundFile), "0");
        // The raw preference must differ from the "0" that Reading returns for the same key.
        EXPECT_NE(PlayerPrefs::GetString(Keys::SoundFile), "0")
            << "the switch goes through the protected store";
        EXPECT_EQ(manager.SoundGame, MetaData::Sound::Disable);
        // The step gives the engine a frame to carry out the destruction before a second manager
        // is made.
        Destroy(&manager.gameObject());
        harness.Step();
    }
    // Written before Make(), because the level is taken up at start. -6 differs from the
    // first-start -20, so the checks below show that the stored value wins.
    PlayerPrefs::SetFloat(Keys::VolumeSound, -6);
    GameManager& next = Make();
    EXPECT_EQ(next.SoundGame, MetaData::Sound::Disable);
    EXPECT_TRUE(next.SoundManager->ButtonSound->mute);
    EXPECT_FLOAT_EQ(next.SoundManager->VolumeSound, -6);
    EXPECT_FLOAT_EQ(Master(), -6);
    next.SoundManager->Mute(false);
    EXPECT_EQ(GameManager::Scurity.Reading(Keys::SoundFile), "1");
    EXPECT_FALSE(next.SoundManager->CollisionSound->mute);
}

TEST_F(GameManagerTest, CameraControllerCentresOnThePlayerAndKeepsItsDepth) {
    GameObject& player = GameObject::Create("Star");
    player.tag = "Player";
    GameObject& camera = GameObject::Create("Camera");
    auto& follow = camera.AddComponent<CameraController>();
    follow.offset = {0, 0, -10};
    // One frame passes with the player at its starting place, so the next one has to follow a real
    // move: z becomes 0 + -10 = -10.
    harness.Step();
    player.transform().SetPosition({1.5f, 7, 0});
    harness.Step();
    EXPECT_EQ(camera.transform().position(), (Vec3{1.5f, 7, -10}));
}

// Without a sound device the effects are made only when asked for, yet each has the length,
// shape and bytes of the one made at once (the length is what a silent backend plays by).
TEST(SoundManagerClips, SilentEffectsMatchTheMadeOnes) {
    ASSERT_TRUE(AudioDevice::IsSilent());
    const SoundManager::Clips& clips = SoundManager::SynthesizedClips();
    const struct {
        const std::shared_ptr<AudioClip>& clip;
        std::vector<uint8_t> (*make)();
    } cases[] = {{clips.click, &SoundSynth::Click}, {clips.crash, &SoundSynth::Crash}, {clips.chime, &SoundSynth::Chime}};
    for (const auto& c : cases) {
        ASSERT_TRUE(c.clip);
        const auto made = AudioClip::FromWav("made", c.make());
        ASSERT_TRUE(made);
        // Length, channels and frequency are compared before Wav() is called here, so they are
        // checked without this test having asked for the bytes first.
        EXPECT_EQ(c.clip->length(), made->length()) << c.clip->name();
        EXPECT_EQ(c.clip->channels(), made->channels()) << c.clip->name();
        EXPECT_EQ(c.clip->frequency(), made->frequency()) << c.clip->name();
        EXPECT_EQ(c.clip->Wav(), made->Wav()) << c.clip->name();
        EXPECT_EQ(c.clip->DataBytes(), made->DataBytes()) << c.clip->name();
    }
}

}  // namespace
}  // namespace nuxa
