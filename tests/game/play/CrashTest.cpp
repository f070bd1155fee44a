// Crash, the crash menu, continue, score and best score, and the Endless speed steps.
#include "engine/app/App.h"
#include "engine/input/InputInjector.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/play/FlashingScript.h"
#include "game/play/MissionResultView.h"
#include "game/play/RoundFixture.h"
#include "game/play/RoundHud.h"
#include "game/play/RoundStage.h"
#include "game/play/TrapItems.h"
#include "game/play/screens/GenericUIScript.h"
#include "game/play/screens/RoundScreens.h"
#include "game/scenes/InGamePrefabs.h"
#include "game/world/ZelmoraCore.h"

namespace nuxa::test {
namespace {

class CrashTest : public RoundTest {
protected:
    void StartClear() {
        StartEndless();
        ClearField();
        Tap();
    }
    // A still trap right on the star's way: it is hit within a few frames.
    GameObject& TrapAhead(float distance = 0.6f) {
        const Vec3 at = StarAt() + Vec3{Star().Direction.x > 0 ? distance : -distance, distance, 0};
        GameObject& trap = Instantiate(InGamePrefabs::Traps()[0], at, {}, &Spawner().gameObject());
        trap.transform().localScale = {0.5f, 0.5f, 0};
        trap.GetComponent<TrapItems>()->Speed = 0;
        Spawner().L_activeTraps.emplace_back(trap);
        return trap;
    }
    bool MenuUp() { return Round().Hud->CrashMenu->activeSelf(); }
    // Crashes into a trap; returns the real time at which the game froze.
    double CrashNow() {
        Ref<GameObject> trap = &TrapAhead();
        EXPECT_TRUE(harness.StepUntil([] { return Time::timeScale == 0; }, 120));
        EXPECT_FALSE(trap) << "the trap that was hit is destroyed";
        return Time::realtimeExact;
    }
    // A video that is always ready and always watched to the end.
    void VideosAlwaysWatched() {
        struct Watched : RewardedVideoService {
            bool IsLoaded() const override { return true; }
            bool Show(std::function<void()> onReward, std::function<void()> onClosed) override {
                if (onReward) onReward();
                if (onClosed) onClosed();
                return true;
            }
        };
        GameServices::Provide<RewardedVideoService>(&GameServices::ads, std::make_shared<Watched>());
    }
};

TEST_F(CrashTest, FreezesFlashesAndOpensTheMenuAfterPointFourSecondsOfRealTime) {
    StartClear();
    harness.StepSeconds(0.5);
    const double frozenAt = CrashNow();
    const double gameTime = Time::timeExact;
    EXPECT_FALSE(Round().Stage->NuxaBall->activeSelf());
    EXPECT_TRUE(Round().Stage->Flash->activeSelf());
    EXPECT_FALSE(Spawner().IsInvoking("InitTrap"));
    EXPECT_EQ(Round().State->Result(), "crashed");
    EXPECT_FALSE(MenuUp());
    ASSERT_TRUE(harness.StepUntil([&] { return MenuUp(); }, 120));
    EXPECT_NEAR(Time::realtimeExact - frozenAt, 0.4, harness.Dt() + 1e-6);
    EXPECT_EQ(Time::timeExact, gameTime) << "game time ran while frozen";
    EXPECT_EQ(Round().State->CountCrash, 1);
    // The flash runs on real time and hides itself after a second.
    harness.StepSeconds(1.0);
    EXPECT_FALSE(Round().Stage->Flash->activeSelf());
    // No score while the menu is up, even if a tick came.
    const int score = Round().State->score;
    Spawner().InitTrap();
    EXPECT_EQ(Round().State->score, score);
}

TEST_F(CrashTest, TheCrashFlashShinesUnderEveryPanel) {
    StartClear();
    auto* flash = Round().Stage->Flash->GetComponent<FlashingScript>();
    ASSERT_TRUE(flash && flash->LensTransform);
    Transform& lens = flash->LensTransform->transform();
    // The UI draws canvases by sorting order, then a canvas's elements in sibling order.
    const auto canvasOf = [](Transform& t) { return t.root().gameObject().GetComponent<Canvas>(); };
    Transform& menu = Round().Hud->CrashMenu->transform();
    ASSERT_EQ(&menu.root(), &lens.root());
    EXPECT_LT(lens.GetSiblingIndex(), menu.root().Find("PlayColumn")->GetSiblingIndex());  // the HUD
    EXPECT_LT(lens.GetSiblingIndex(), menu.GetSiblingIndex());
    for (GameObject* panel : {&Round().Screens->PauseUI->gameObject(), &Round().Screens->OppsUI->gameObject(),
                              &Round().Screens->ResultMission->gameObject()}) {
        SCOPED_TRACE(panel->name);
        EXPECT_GT(canvasOf(panel->transform())->sortingOrder, canvasOf(lens)->sortingOrder);
    }
}

TEST_F(CrashTest, ScoreAndBestScoreGoIntoThePlayerRecord) {
    struct Case {
        int score, current, best;
        bool newBest;  // celebrated on the crash menu and shown at once in the HUD
    };
    const Case rounds[] = {{7, 7, 7, true}, {5, 5, 7, false}, {9, 9, 9, true}};
    for (const Case& c : rounds) {
        SCOPED_TRACE(c.score);
        StartClear();
        Round().State->score = c.score;
        CrashNow();
        harness.StepSeconds(0.5);
        EXPECT_EQ(GameManager::Player->CurrentScore, c.current);
        EXPECT_EQ(GameManager::Player->BestScore, c.best);
        EXPECT_EQ(Round().State->Bestscore, c.best);
        EXPECT_EQ(GameManager::Scurity.Reading(MetaData::ConstVariable::PlayFabPlayer::BestScore),
                  std::to_string(c.best));
        EXPECT_EQ(Round().State->IsNewBest, c.newBest);
        EXPECT_EQ(Round().Hud->BestScoreText->text, std::to_string(c.best)) << "the HUD kept the old best";
        const Transform* label = Round().Hud->CrashMenu->transform().Find("CrashPanel/ScoreLabel");
        ASSERT_TRUE(label);
        EXPECT_EQ(label->gameObject().GetComponent<Text>()->text, c.newBest ? "NEW BEST!" : "SCORE");
    }
}

TEST_F(CrashTest, ContinueWithAVideoThenTheLastCrashOpensTheGameOverPanel) {
    ZelmoraCore::CurrentSetting().MaxCrashEndlessOpps = "3";
    VideosAlwaysWatched();
    StartClear();
    GameObject& opps = GameObject::Create("OppsUI");
    opps.SetActive(false);
    Round().Screens->OppsUI = &opps.AddComponent<GenericUIScript>();
    for (int crash = 1; crash <= 3; ++crash) {
        SCOPED_TRACE(crash);
        harness.StepSeconds(0.3);
        CrashNow();
        harness.StepSeconds(0.5);
        if (crash < 3) {
            ASSERT_TRUE(MenuUp());
            EXPECT_FALSE(opps.activeSelf());
            ASSERT_TRUE(Round().Hud->btnContenue->interactable);
            // The menu came up 0.1 s ago, where the player was tapping: a tap now starts no
            // video; one half a second after it came up does.
            ASSERT_TRUE(input->Click("btnContenue"));
            Settle();
            EXPECT_TRUE(MenuUp()) << "a tap right after the menu came up started the video";
            // Taps kept up at a playing rhythm never start it, however long they go on.
            for (int tap = 0; tap < 4; ++tap) {
                harness.StepSeconds(0.25);
                ASSERT_TRUE(input->Click("btnContenue"));
                Settle();
                EXPECT_TRUE(MenuUp()) << "tap " << tap << " of a streak started the video";
            }
            harness.StepSeconds(0.5);
            ASSERT_TRUE(input->Click("btnContenue"));
            Settle();
            EXPECT_FALSE(MenuUp());
            // 3, 2, 1 with the game still frozen, then play goes on.
            EXPECT_EQ(Time::timeScale, 0);
            EXPECT_TRUE(Round().Hud->CountdownText->gameObject().activeSelf());
            EXPECT_EQ(Round().Hud->CountdownText->text, "3");
            ASSERT_TRUE(harness.StepUntil([&] { return !Round().IsCountingDown(); }, 400));
            EXPECT_FALSE(Round().Hud->CountdownText->gameObject().activeSelf());
            EXPECT_EQ(Time::timeScale, 1);
            EXPECT_TRUE(Round().Stage->NuxaBall->activeSelf());
            EXPECT_EQ(Round().State->CountContinue, crash);
            EXPECT_TRUE(Spawner().IsInvoking("InitTrap"));
            // Invulnerable and blinking for 4 s: a trap touched now neither crashes nor breaks.
            EXPECT_FALSE(Star().EffectCollistion);
            Ref<GameObject> passed = &TrapAhead(0.3f);
            harness.StepSeconds(0.5);
            EXPECT_EQ(Time::timeScale, 1);
            EXPECT_TRUE(passed);
            harness.StepSeconds(3.6);
            EXPECT_TRUE(Star().EffectCollistion);
            EXPECT_EQ(Round().Stage->SpritePlayer->color, Color::white());
            // What spawned meanwhile goes, so that the next crash is the placed trap's.
            ClearField();
        } else {
            EXPECT_TRUE(opps.activeSelf());
            EXPECT_FALSE(MenuUp());
        }
    }
    EXPECT_EQ(Round().State->CountCrash, 3);
}

TEST_F(CrashTest, WithoutAVideoTheContinueButtonIsOff) {
    StartClear();
    CrashNow();
    harness.StepSeconds(0.5);
    ASSERT_TRUE(MenuUp());
    EXPECT_FALSE(Round().Hud->btnContenue->interactable);
    EXPECT_FALSE(input->Click("btnContenue"));
    EXPECT_EQ(Time::timeScale, 0);
}

TEST_F(CrashTest, CollectingAStarCountsExactlyOne) {
    StartClear();
    Round().CollectStar();
    EXPECT_EQ(Round().State->LogicStarCount, 1);
    EXPECT_EQ(Round().Hud->Counters->StarValue->text, "1");
}

TEST_F(CrashTest, EndlessSpeedStepsCountRealTimeEvenWhileFrozen) {
    struct Case {
        float step;
        std::vector<float> speeds;  // at 0, 10, 20, ... seconds
    };
    const Case cases[] = {
        {0.5f, {1, 1.5f, 2, 2.5f, 3, 3, 3}},
        {0.3f, {1, 1.3f, 1.6f, 1.9f, 2.2f, 2.5f, 2.8f, 3.1f, 3.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        manager->GameMode = MetaData::GameMode::Endless;
        harness.Scenes().LoadSceneImmediately("InGame");
        Round().timeToIncrease = 10;
        Round().IncreaseAmound = c.step;
        Time::timeScale = 0;  // paused from the start: the steps still come
        harness.Step();
        for (size_t i = 0; i < c.speeds.size(); ++i) {
            EXPECT_NEAR(Round().State->Speed, c.speeds[i], 1e-4f) << "at " << i * 10 << " s";
            harness.StepSeconds(10);
        }
        Time::timeScale = 1;
    }
}

TEST_F(CrashTest, TryAgainReloadsTheRoundAndBackEndsTheRunWithoutAMenuScene) {
    StartClear();
    CrashNow();
    harness.StepSeconds(1.0);  // the menu, and half a second until its buttons take presses
    Ref<IngameManagers> first = &Round();
    Round().State->score = 4;
    ASSERT_TRUE(input->Click("btnTryAgin"));
    Settle();
    harness.Step();
    EXPECT_FALSE(first) << "try again keeps the old round";
    ASSERT_TRUE(IngameManagers::Instance);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(IngameManagers::IsStartGame());
    EXPECT_EQ(Round().State->score, 0);

    Tap();
    CrashNow();
    harness.StepSeconds(1.0);
    ASSERT_FALSE(App::IsEnding());
    ASSERT_TRUE(input->Click("btnBack"));
    Settle();
    EXPECT_TRUE(App::IsEnding()) << "there is no Main scene: leaving for it ends the run";
    EXPECT_EQ(App::Summary().result, "crashed");
}

}  // namespace
}  // namespace nuxa::test
