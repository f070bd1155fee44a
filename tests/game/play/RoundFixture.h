#pragma once
// A headless round of the real "InGame" scene: a 540 x 960 screen, an empty in-memory
// preference store, the packaged world, a game manager made the way a direct start makes it,
// and gestures through the real input path. Each test picks the mode and level first.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/TestReset.h"
#include "game/app/DirectStart.h"
#include "game/core/GameManager.h"
#include "game/core/Setting.h"
#include "game/play/DrowLine.h"
#include "game/play/GenerateTrap.h"
#include "game/play/HudCounters.h"
#include "game/play/IngameManagers.h"
#include "game/play/PlayServices.h"
#include "game/scenes/InGameScene.h"
#include "game/storage/MinePlayer.h"
#include "game/storage/ScurityCore.h"
#include "game/world/ZelmoraCore.h"

namespace nuxa::test {

class RoundTest : public ::testing::Test {
protected:
    RoundTest() {
        TestReset();
        Input::Reset();
        Application::SetScreenSize(540, 960);
        harness.WithStandardSystems();
        input = &harness.GetEngine().AddSystem<InputInjector>();
        InGameScene::Register(harness.Scenes());
        manager = &DirectStart::CreateGameManager();
        DirectStart::LoadWorldAndPlayer();
        DirectStart::CountAsTutorialDone(*manager);
    }
    ~RoundTest() override {
        Time::timeScale = 1;
        ZelmoraCore::CurrentSetting() = Setting{};
        TestReset();
        Application::SetScreenSize(1080, 1920);
    }

    // Loads the scene for an Endless round, or a Mission round on the level; Start runs on the
    // first frame stepped.
    void StartEndless() { Load(false, {}); }
    void StartMission(const std::string& levelId) { Load(true, levelId); }
    void Load(bool mission, const std::string& levelId) {
        std::string error;
        ASSERT_TRUE(DirectStart::PickRound(*manager, mission, levelId, error)) << error;
        Time::timeScale = 1;  // as every way into a new round leaves it
        harness.Scenes().LoadSceneImmediately("InGame");
        harness.Step();
    }

    IngameManagers& Round() { return *IngameManagers::Instance; }
    DrowLine& Star() { return *DrowLine::Instance; }
    GenerateTrap& Spawner() { return *GenerateTrap::instance; }
    Vec3 StarAt() { return Star().transform().position(); }

    // A tap low in the middle of the screen, away from every button.
    static Vec2 PlayPoint() { return {270, 300}; }
    void Tap(Vec2 at = PlayPoint()) {
        input->Tap(at);
        Settle();
    }
    void Settle() {
        harness.StepUntil([&] { return input->Idle(); }, 600);
    }
    void StepSeconds(double seconds) { harness.StepSeconds(seconds); }
    // After a resume or a continue: play stays frozen through the 3-2-1 count-down, then runs.
    void PastCountdown() {
        EXPECT_TRUE(Round().IsCountingDown()) << "play resumed without a count-down";
        EXPECT_EQ(Time::timeScale, 0);
        EXPECT_TRUE(harness.StepUntil([&] { return !Round().IsCountingDown(); }, 400));
    }

    // Removes what the spawner made so far and stops it, for tests that place things by hand.
    void ClearField() {
        Spawner().StopGeneratorTrap();
        Spawner().CancelInvoke();
        for (auto& trap : Spawner().L_activeTraps) {
            if (trap) Destroy(trap.Get());
        }
        Spawner().L_activeTraps.clear();
        harness.Step();
    }

    Harness harness;
    InputInjector* input = nullptr;
    GameManager* manager = nullptr;
};

}  // namespace nuxa::test
