// The round's screens through the real scene and the local ad network: continue by video in
// Endless and Mission, the game-over panel, the mission result (stars, extra star, next level)
// and the pause screens.
#include "engine/app/MainThreadQueue.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/ads/SecondAdsManager.h"
#include "game/play/FinishLine.h"
#include "game/play/RoundFixture.h"
#include "game/play/RoundHud.h"
#include "game/play/RoundStage.h"
#include "game/play/TrapItems.h"
#include "game/play/screens/OppsUIScript.h"
#include "game/play/screens/PauseUIMissionScript.h"
#include "game/play/screens/PauseUIScript.h"
#include "game/play/screens/ResultMissionUIScript.h"
#include "game/play/screens/RoundScreens.h"
#include "game/scenes/InGamePrefabs.h"
#include "services/ads/LocalAdNetwork.h"

namespace nuxa::test {
namespace {

constexpr double kVideoSeconds = 5;  // the local network's default video

// Adds the ad components and the moves that the tests chain: StartWithVideo(), CrashAndWait(), a
// click on the offer, Watch(), then PastCountdown() from RoundTest. The helpers with an ASSERT
// leave only themselves when it fails, so the test that called them still goes on.
class ScreensTest : public RoundTest {
protected:
    // RoundTest's constructor has already made the manager and the engine. The queue is emptied
    // and the network set back to its defaults before the ad components are made, so that they do
    // not start with what an earlier test left, such as a fill rate of 0.
    ScreensTest() {
        MainThreadQueue::Drain();
        ads::LocalAdNetwork::Configure({});
        // "Main" stands for the menus here, so that leaving for it is a real scene load.
        harness.Scenes().Register("Main", [](Scene&) {});
        DirectStart::CreateAdComponents();
    }
    // Runs before RoundTest's destructor, while the harness can still step the frame that follows
    // Destroy. Either manager may be missing, hence the null entries.
    ~ScreensTest() override {
        for (auto* object :
             {AdsManager::instance ? &AdsManager::instance->gameObject() : nullptr,
              SecondAdsManager::instance ? &SecondAdsManager::instance->gameObject() : nullptr}) {
            if (object) Destroy(object);
        }
        harness.Step();
        ads::LocalAdNetwork::Configure({});
    }

    // Waits for the video before the tap, because the offers after a crash depend on one being
    // loaded. A test without videos can't use this, as the wait would fail.
    void StartWithVideo(bool mission, const std::string& levelId = {}) {
        Load(mission, levelId);
        ClearField();
        ASSERT_TRUE(harness.StepUntil([] { return PlayServices::RewardedAdLoaded(); }, 200));
        Tap();
    }
    // A still trap right on the star's way, hit within a few frames.
    GameObject& TrapAhead(float distance = 0.6f) {
        // The star climbs at 45 degrees, so the trap goes equally far up and to the side it is
        // heading for: going left with 0.6, the offset is (-0.6, 0.6).
        const Vec3 at = StarAt() + Vec3{Star().Direction.x > 0 ? distance : -distance, distance, 0};
        GameObject& trap = Instantiate(InGamePrefabs::Traps()[0], at, {}, &Spawner().gameObject());
        trap.transform().localScale = {0.5f, 0.5f, 0};
        trap.GetComponent<TrapItems>()->Speed = 0;
        // Listed with the spawner's own traps, so that ClearField() removes it too.
        Spawner().L_activeTraps.emplace_back(trap);
        return trap;
    }
    // Needs a running round in which the star can collide: during the invulnerability after a
    // continue it would fly through the trap and the wait would fail.
    void CrashAndWait() {
        TrapAhead();
        // The crash shows itself by freezing the game, so a time scale of 0 is the sign to wait
        // for.
        ASSERT_TRUE(harness.StepUntil([] { return Time::timeScale == 0; }, 120));
        // Keeps further traps from coming in after a continue, where they could crash the star
        // before the test places its own.
        Spawner().StopGeneratorTrap();
        // The menu after 0.4 s, and its video button takes presses half a second later.
        harness.StepSeconds(1.0);
    }
    void Click(const char* path) {
        ASSERT_TRUE(input->Click(path)) << path;
        Settle();
    }
    // Plays the video on the overlay: to the end (close button), or skipped at once.
    void Watch(bool toTheEnd) {
        ASSERT_TRUE(ads::LocalAdNetwork::IsShowing());
        if (toTheEnd) {
            // The extra 0.1 s puts the click safely after the end of the video. kVideoSeconds has
            // to follow the network's default length.
            harness.StepSeconds(kVideoSeconds + 0.1);
            Click("AdCloseButton");
        } else {
            Click("AdSkipButton");
        }
        // Callers check the outcome as soon as this returns, so the frames in which the game can
        // take it in are stepped here.
        harness.Step();
        harness.Step();
    }
    // Looks at the whole hierarchy, so a button that is on inside a hidden panel counts as not
    // shown. A null reference counts as not shown too.
    static bool Shown(const Ref<Button>& button) {
        return button && button->gameObject().activeInHierarchy();
    }
    static bool Shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }
    ResultMissionUIScript& Result() {
        // The cast is unchecked: it relies on the scene having put a ResultMissionUIScript there,
        // and on a loaded round.
        return static_cast<ResultMissionUIScript&>(*Round().Screens->ResultMission);
    }
    bool MenuUp() { return Round().Hud->CrashMenu->activeSelf(); }
};

TEST_F(ScreensTest, EndlessDoesNotContinueAfterAVideoClosedWithoutTheReward) {
    StartWithVideo(false);
    Round().State->score = 12;
    CrashAndWait();
    ASSERT_TRUE(MenuUp());
    ASSERT_TRUE(Round().Hud->btnContenue->interactable);
    Click("btnContenue");
    Watch(false);
    // Without the reward three things must hold together: the game stays frozen, the menu stays up
    // and the offer is gone.
    EXPECT_EQ(Time::timeScale, 0) << "a skipped video continued the round";
    EXPECT_TRUE(MenuUp());
    EXPECT_FALSE(Round().Hud->btnContenue->interactable) << "closing the video takes the offer away";
    EXPECT_EQ(Round().State->CountContinue, 0);
}

TEST_F(ScreensTest, EndlessWatchedVideosContinueUntilTheCrashLimitOpensTheGameOverPanel) {
    // The loop below rests on this default: crashes 1 and 2 stay under the limit and can be
    // continued, the third reaches it. The setting is text, hence the quotes.
    ASSERT_EQ(ZelmoraCore::CurrentSetting().MaxCrashEndlessOpps, "3");
    StartWithVideo(false);
    for (int crash = 1; crash <= 2; ++crash) {
        SCOPED_TRACE(crash);
        CrashAndWait();
        ASSERT_TRUE(MenuUp());
        // The video of the previous pass has been played, so the next one has to load before the
        // button can show it.
        ASSERT_TRUE(harness.StepUntil([] { return PlayServices::RewardedAdLoaded(); }, 200));
        Round().Hud->btnContenue->interactable = true;  // the menu made it clickable only if loaded then
        Click("btnContenue");
        Watch(true);
        PastCountdown();
        EXPECT_EQ(Time::timeScale, 1);
        EXPECT_FALSE(MenuUp());
        EXPECT_EQ(Round().State->CountContinue, crash);
        EXPECT_FALSE(Star().EffectCollistion) << "passes through traps after a continue";
        // Outlasts the invulnerability. The next pass needs this as well, since its trap would not
        // stop the star before then.
        harness.StepSeconds(4.1);
        EXPECT_TRUE(Star().EffectCollistion);
    }
    // Set just before the last crash. The store starts empty, so 9 is the best score as well and
    // both labels must show it.
    Round().State->score = 9;
    CrashAndWait();
    EXPECT_FALSE(MenuUp());
    ASSERT_TRUE(OppsUIScript::instance);
    EXPECT_TRUE(OppsUIScript::instance->gameObject().activeSelf());
    EXPECT_TRUE(Round().UIEnabled);
    EXPECT_EQ(OppsUIScript::instance->OppsScoreText->text, "Score :9");
    EXPECT_EQ(OppsUIScript::instance->OppsBestText->text, "Best Score :9");
    // A Ref turns false once its object is destroyed. That proves the old round is gone, so the
    // checks after it read a new one.
    Ref<IngameManagers> first = &Round();
    Click("OppsUI/ReturnButton");
    harness.Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(Round().State->CountCrash, 0);
}

TEST_F(ScreensTest, ACrashLimitThatIsNoNumberMeansNoLimitAndIsLoggedOnce) {
    // RoundTest's destructor puts a fresh Setting back, so the bad value does not reach other
    // tests.
    ZelmoraCore::CurrentSetting().MaxCrashEndlessOpps = "three";
    LogCapture log;
    StartWithVideo(false);
    // Four crashes go one past the default limit of 3, so quietly falling back to that default
    // would open the game-over panel and fail the test.
    for (int crash = 1; crash <= 4; ++crash) {
        SCOPED_TRACE(crash);
        CrashAndWait();
        ASSERT_TRUE(MenuUp());
        // Continues directly instead of through a video, since only the limit matters here.
        Round().ContainueInEndless();
        PastCountdown();
        harness.StepSeconds(4.1);
    }
    EXPECT_FALSE(Round().Screens->OppsUI->gameObject().activeSelf());
    // The limit matters at each of the four crashes, yet the log may mention it just once.
    EXPECT_EQ(log.Count("MaxCrashEndlessOpps"), 1u);
}

TEST_F(ScreensTest, MissionContinueIsOfferedOncePerRound) {
    StartWithVideo(true, "Planet_1_Level_2");
    CrashAndWait();
    // A mission crash leads to the result screen in its losing form, where an Endless crash would
    // bring up the crash menu.
    ASSERT_TRUE(Round().Screens->ResultMission->gameObject().activeSelf());
    EXPECT_FALSE(MenuUp());
    EXPECT_TRUE(Shown(Result().LoseGameObject));
    EXPECT_FALSE(Shown(Result().CongratesObject));
    ASSERT_TRUE(Shown(Result().HelpContinueByAdsButton));
    // rfind with position 0 tests for a prefix; the number after it is left open because it
    // depends on the run.
    EXPECT_EQ(Result().ScoreText->text.rfind("SCORE ", 0), 0u);
    Click("HelpContinueByAdsButton");
    Watch(true);
    EXPECT_FALSE(Round().Screens->ResultMission->gameObject().activeSelf());
    PastCountdown();
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_TRUE(Round().Stage->NuxaBall->activeSelf());
    EXPECT_FALSE(Star().EffectCollistion);
    EXPECT_EQ(Round().State->CountContinue, 1);

    // The star has to be solid again, or the second trap would not crash it.
    harness.StepSeconds(4.1);
    CrashAndWait();
    ASSERT_TRUE(Round().Screens->ResultMission->gameObject().activeSelf());
    EXPECT_TRUE(Shown(Result().LoseGameObject));
    EXPECT_FALSE(Shown(Result().HelpContinueByAdsButton)) << "the second crash offered a continue";
    EXPECT_EQ(Round().State->CountCrash, 2);
}

TEST_F(ScreensTest, MissionContinueIsNotOfferedWithoutAVideo) {
    ads::LocalAdSettings never;
    // With a fill rate of 0 no request gets a video. StartWithVideo() would fail waiting for one,
    // so its other steps are written out below.
    never.fillRate = 0;
    ads::LocalAdNetwork::Configure(never);
    Load(true, "Planet_1_Level_2");
    ClearField();
    Tap();
    CrashAndWait();
    ASSERT_TRUE(Round().Screens->ResultMission->gameObject().activeSelf());
    EXPECT_FALSE(Shown(Result().HelpContinueByAdsButton));
}

// Finishes the picked level with `stars` collected, straight through the finish line's step.
class ResultTest : public ScreensTest {
protected:
    // Sets the counts by hand and calls the finish line's step itself, so the star never has to
    // fly the level. With video false the network stays switched off afterwards, and the caller
    // has to configure it again.
    void Finish(const std::string& levelId, int stars, bool video = true) {
        if (!video) {
            ads::LocalAdSettings never;
            never.fillRate = 0;
            ads::LocalAdNetwork::Configure(never);
        }
        Load(true, levelId);
        ClearField();
        if (video) {
            ASSERT_TRUE(harness.StepUntil([] { return PlayServices::RewardedAdLoaded(); }, 200));
        }
        // Both values must be in place before showFinishUI(), which builds the result from them.
        Round().State->LogicStarCount = stars;
        Round().State->score = 1250;
        Round().Stage->FinishLine->GetComponent<FinishLine>()->showFinishUI();
        // Freezes the game by hand, so the result screen is tested with game time standing still.
        Time::timeScale = 0;
        harness.Step();
    }
    int StarsShown() {
        int n = 0;
        // Each active star adds 1, as the bool converts to a number.
        for (const auto& star : Result().Stars) n += star->gameObject().activeSelf();
        return n;
    }
};

TEST_F(ResultTest, StarsAndTheExtraStarButtonFollowTheRun) {
    // One star is enough to win. The extra star is offered only on a win with fewer than three
    // stars and a loaded video: 2 with a video gets it, 1 without a video and 3 with one do not.
    struct Case {
        int stars;
        bool video;
        bool win, extraStar;
    };
    // First the case without a video: once loaded, the video stays across the rounds.
    const Case cases[] = {
        {1, false, true, false}, {3, true, true, false},  {5, true, true, false},
        {2, true, true, true},   {0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stars) + (c.video ? " with video" : " without video"));
        Finish("Planet_1_Level_3", c.stars, c.video);
        ASSERT_TRUE(Round().Screens->ResultMission->gameObject().activeSelf());
        // The screen has three stars to light, so 5 collected still show as 3.
        EXPECT_EQ(StarsShown(), std::min(c.stars, 3));
        EXPECT_EQ(Shown(Result().CongratesObject), c.win);
        EXPECT_EQ(Shown(Result().LoseGameObject), !c.win);
        EXPECT_EQ(Shown(Result().GetMoreStarsButton), c.extraStar);
        // Reaching the finish line without a star is a loss that no video can continue, unlike a
        // crash.
        if (!c.win) {
            EXPECT_FALSE(Shown(Result().HelpContinueByAdsButton));
        }
        // The score label keeps its text for 0.3 s of real time, then reads the score.
        harness.StepSeconds(0.25);
        // The two looks, at about 0.25 s and 0.35 s, lie on either side of the 0.3 s.
        EXPECT_EQ(Result().ScoreText->text, "SCORE 0");
        harness.StepSeconds(0.1);
        EXPECT_EQ(Result().ScoreText->text, "SCORE 1250");
        // The stars pop in on real time, though the game is frozen.
        harness.StepSeconds(1.5);
        for (const auto& star : Result().Stars) {
            if (star->gameObject().activeSelf()) {
                EXPECT_NEAR(star->transform().localScale.x, 1, 1e-4);
            }
        }
        // Undoes the switched-off network of the first case; without this the next case would wait
        // in vain for its video.
        ads::LocalAdNetwork::Configure({});
    }
}

TEST_F(ResultTest, ExtraStarRaisesTheStoredCountOnlyWhenTheRunEarnsIt) {
    struct Case {
        const char* what;
        int stored;  // before the round
        int after;
    };
    // The run earns 2 and the video makes it 3. From a stored 0 the count rises to 3; a stored 3
    // has to stay 3 and not become 4.
    const Case cases[] = {{"first win with 2", 0, 3}, {"stored 3 already", 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs an empty store. That wipes the tutorial mark made by the fixture too, so
        // it is set again right after.
        GameManager::Scurity.DeleteAllData();
        DirectStart::CountAsTutorialDone(*manager);
        if (c.stored)
            ZelmoraCore::OpenedOnWinInGame(*ZelmoraCore::FindLevel("Planet_1_Level_4"), c.stored, false);
        Finish("Planet_1_Level_4", 2);
        ASSERT_TRUE(Shown(Result().GetMoreStarsButton));
        harness.StepSeconds(0.5);  // the video button takes presses half a second after it shows
        Click("GetMoreStarsButton");
        // Skipped first, to show that nothing is given. The button must stay usable afterwards, as
        // the same one is clicked again once a video is loaded.
        Watch(false);
        EXPECT_EQ(harness.Scenes().ActiveSceneName(), "InGame") << "a skipped video gave the star";
        ASSERT_TRUE(harness.StepUntil([] { return PlayServices::RewardedAdLoaded(); }, 200));
        Click("GetMoreStarsButton");
        Watch(true);
        // Reads the stored count back, not the one on the screen; the stars drawn are counted
        // separately below.
        EXPECT_EQ(ZelmoraCore::GetPointByMaximum(*ZelmoraCore::FindLevel("Planet_1_Level_4")), c.after);
        // Back on the result screen with the star drawn, and NEXT to go on.
        EXPECT_EQ(harness.Scenes().ActiveSceneName(), "InGame");
        EXPECT_TRUE(Shown(Result().CongratesObject));
        EXPECT_FALSE(Shown(Result().GetMoreStarsButton));
        EXPECT_TRUE(Shown(Result().ContinueButtonWin));
        int drawn = 0;
        for (const auto& star : Result().Stars) drawn += star->gameObject().activeSelf() ? 1 : 0;
        EXPECT_EQ(drawn, 3);
        Time::timeScale = 1;
    }
}

TEST_F(ResultTest, NextLevelGoesOnAcrossAWorldEndAndIsHiddenWhereThereIsNone) {
    // Worlds 1 and 10 cut to ten levels: their level 10 ends the world.
    auto& worlds = ZelmoraCore::CurrentSetting().SolarSystem.Planets;
    // Changes the live setting through the reference. RoundTest's destructor replaces the whole
    // setting, so the cut stays within this test.
    worlds.front().ChiledLevel.resize(10);
    worlds.back().ChiledLevel.resize(10);
    struct Case {
        const char* level;
        const char* next;  // nullptr: no next-level button
    };
    const Case cases[] = {
        {"Planet_2_Level_14", "Planet_2_Level_15"},
        {"Planet_2_Level_15", nullptr},
        {"Planet_1_Level_10", "Planet_2_Level_1"},
        {"Planet_10_Level_10", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // A single star wins, which is what the next-level button needs; the level alone then
        // decides whether it shows.
        Finish(c.level, 1);
        EXPECT_EQ(Shown(Result().ContinueButtonWin), c.next != nullptr);
        if (!c.next) continue;
        Click("ContinueButtonWin");
        harness.Step();
        EXPECT_EQ(manager->Level.LevelId, c.next);
        // The manager holds the level in several forms that must agree. PlanetIndex counts from
        // zero, so Planet_2_Level_1 gives 1.
        EXPECT_EQ(manager->LevelIndex, manager->Level.Id);
        EXPECT_EQ(manager->PlanetIndex, manager->Level.WorldNumber() - 1);
        EXPECT_EQ(IngameManagers::LevelId(), c.next);
        EXPECT_EQ(Time::timeScale, 1);
        EXPECT_TRUE(IngameManagers::Instance->Hud->StartCountContener->activeSelf());
    }
}

TEST_F(ResultTest, HomeOpensTheMissionMapAndRetryPlaysTheLevelAgain) {
    // No stars means a loss, which brings up the losing buttons; the 2 stars further down bring up
    // the winning ones.
    Finish("Planet_1_Level_3", 0);
    Ref<IngameManagers> first = &Round();
    Click("RetunButtonLose");
    harness.Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(IngameManagers::LevelId(), "Planet_1_Level_3");

    Finish("Planet_1_Level_3", 2);
    // Cleared first, so that a true afterwards can only come from the home button.
    manager->ReturnFromSeason = false;
    Click("HomeButtonWin");
    harness.Step();
    EXPECT_TRUE(manager->ReturnFromSeason);
    EXPECT_EQ(harness.Scenes().ActiveSceneName(), "Main");
}

TEST_F(ScreensTest, PauseFreezesTheRoundAndContinueResumesItInBothModes) {
    struct Case {
        bool mission;
        const char* screen;
        bool backKey;  // pause and resume with the back key instead of the buttons
    };
    const Case cases[] = {
        {false, "PauseUI", false},
        {true, "PauseMissionUI", false},
        {false, "PauseUI", true},
        {true, "PauseMissionUI", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + (c.backKey ? " by the back key" : ""));
        Load(c.mission, c.mission ? "Planet_1_Level_5" : "");
        ClearField();
        Tap();
        // Lets the star get under way, so that a pause which failed to stop it would show in its
        // height.
        harness.StepSeconds(0.5);
        if (c.backKey) {
            // Back() only queues the gesture, so it needs Settle(); Click() settles by itself.
            input->Back();
            Settle();
        } else {
            Click("PuaseButton");
        }
        ASSERT_TRUE(Shown(Round().IsMission() ? Round().Screens->PauseMissionUI->gameObject()
                                              : Round().Screens->PauseUI->gameObject()));
        const Vec3 at = StarAt();
        const int score = Round().State->score;
        EXPECT_EQ(Time::timeScale, 0);
        EXPECT_TRUE(Round().UIEnabled);
        // Two seconds pass for the harness but not for the game: neither the height nor the score
        // may change.
        harness.StepSeconds(2);
        EXPECT_EQ(StarAt().y, at.y) << "the star moved while paused";
        EXPECT_EQ(Round().State->score, score);
        Tap();  // a press on the pause screen does not steer
        EXPECT_EQ(StarAt().y, at.y);
        if (c.backKey) {
            input->Back();
            Settle();
        } else {
            Click((std::string(c.screen) + "/ContinueButton").c_str());
        }
        EXPECT_FALSE(Round().UIEnabled);
        // Both screens are checked whatever the mode, so a wrong one opening would be noticed too.
        EXPECT_FALSE(Shown(Round().Screens->PauseUI->gameObject()) ||
                     Shown(Round().Screens->PauseMissionUI->gameObject()))
            << "one back release paused again";
        PastCountdown();
        EXPECT_EQ(StarAt().y, at.y) << "the star moved during the count-down";
        EXPECT_EQ(Time::timeScale, 1);
        // Height is compared again after a short run, which shows that the round really moves on
        // and is not merely unfrozen.
        harness.StepSeconds(0.2);
        EXPECT_GT(StarAt().y, at.y);
        EXPECT_TRUE(Star().EffectCollistion) << "a pause is no continue: no invulnerability";
    }
}

TEST_F(ScreensTest, PauseLeavesForTheMenuOrRestartsTheMission) {
    Load(true, "Planet_1_Level_5");
    Tap();
    Click("PuaseButton");
    Ref<IngameManagers> first = &Round();
    Click("PauseMissionUI/RepateButton");
    harness.Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(Time::timeScale, 1);
    // A restart leads back to the pad: the new round waits for its first press, which is why Tap()
    // comes before the next pause.
    EXPECT_FALSE(IngameManagers::IsStartGame());

    Tap();
    Click("PuaseButton");
    manager->ReturnFromSeason = false;
    Click("PauseMissionUI/HomeButton");
    harness.Step();
    EXPECT_TRUE(manager->ReturnFromSeason);
    EXPECT_EQ(harness.Scenes().ActiveSceneName(), "Main");
    EXPECT_EQ(Time::timeScale, 1);

    // The mission part left the flag true. Clearing it lets the last check show that leaving
    // Endless does not set it.
    manager->ReturnFromSeason = false;
    Load(false, "");
    Tap();
    Click("PuaseButton");
    Click("PauseUI/BackMenuButton");
    harness.Step();
    EXPECT_EQ(harness.Scenes().ActiveSceneName(), "Main");
    EXPECT_FALSE(manager->ReturnFromSeason) << "Endless leaves for the main menu, not the map";
}

TEST_F(ScreensTest, TheBackKeyDeclinesTheContinueOfferThenLeaves) {
    // Endless: the crash menu's offer declined ends the run on the game-over panel; back there
    // leaves for the menu.
    StartWithVideo(false);
    Round().State->score = 4;
    CrashAndWait();
    ASSERT_TRUE(MenuUp());
    // One release closes one layer: this one declines the offer and must stop at the game-over
    // panel, and the second leaves it.
    input->Back();
    Settle();
    EXPECT_FALSE(MenuUp());
    ASSERT_TRUE(OppsUIScript::instance);
    EXPECT_TRUE(OppsUIScript::instance->gameObject().activeSelf()) << "one release closed two layers";
    EXPECT_EQ(Round().State->CountContinue, 0);
    input->Back();
    Settle();
    // One more frame for the scene change that the second release asked for.
    harness.Step();
    EXPECT_EQ(harness.Scenes().ActiveSceneName(), "Main");

    // Mission: the first release withdraws the continue, the second goes to the map.
    StartWithVideo(true, "Planet_1_Level_2");
    CrashAndWait();
    // The offer has to be up for the first release to have something to withdraw; otherwise it
    // would already leave for the map.
    ASSERT_TRUE(Shown(Result().HelpContinueByAdsButton));
    input->Back();
    Settle();
    EXPECT_FALSE(Shown(Result().HelpContinueByAdsButton));
    EXPECT_TRUE(Shown(Result().LoseGameObject));
    EXPECT_EQ(harness.Scenes().ActiveSceneName(), "InGame");
    manager->ReturnFromSeason = false;
    input->Back();
    Settle();
    harness.Step();
    EXPECT_EQ(harness.Scenes().ActiveSceneName(), "Main");
    EXPECT_TRUE(manager->ReturnFromSeason);
    Time::timeScale = 1;
}

TEST_F(ScreensTest, TheRoundCannotBePausedOnceItHasCrashed) {
    StartWithVideo(false);
    TrapAhead();
    ASSERT_TRUE(harness.StepUntil([] { return Time::timeScale == 0; }, 120));
    // Called directly, and as soon as the game freezes, so it falls into the 0.4 s before the
    // crash menu appears.
    Round().PuaseUIShow();
    EXPECT_FALSE(Round().Screens->PauseUI->gameObject().activeSelf());
    EXPECT_EQ(Time::timeScale, 0);
}

}  // namespace
}  // namespace nuxa::test
