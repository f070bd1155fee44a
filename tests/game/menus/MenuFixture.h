#pragma once
// The real menu scene "Main" headless on a 540 x 960 screen: the packaged world, a game manager
// made the way a direct start makes it, clicks through the real input path, and (on request) the
// embedded backend in a temporary data folder with the player signed in.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/Harness.h"
#include "engine/app/MainThreadQueue.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Resources.h"
#include "engine/platform/TempDir.h"
#include "engine/time/Time.h"
#include "game/TestReset.h"
#include "game/app/DirectStart.h"
#include "game/core/GameManager.h"
#include "game/core/Setting.h"
#include "game/menus/MainUIScript.h"
#include "game/online/BackendLink.h"
#include "game/online/ZelmoraAPILeaderBored.h"
#include "game/online/ZelmoraAPIServer.h"
#include "game/play/PlayServices.h"
#include "game/scenes/InGameScene.h"
#include "game/scenes/MainScene.h"
#include "game/storage/MinePlayer.h"
#include "game/storage/ScurityCore.h"
#include "game/world/ZelmoraCore.h"
#include "services/playfab/PlayFabClientAPI.h"

namespace nuxa::test {

class MenuTest : public ::testing::Test {
protected:
    MenuTest() {
        MainThreadQueue::Drain();
        TestReset();
        Input::Reset();
        Application::ResetQuitRequest();
        Application::SetScreenSize(540, 960);
        harness.WithStandardSystems();
        input = &harness.GetEngine().AddSystem<InputInjector>();
        InGameScene::Register(harness.Scenes());
        MainScene::Register(harness.Scenes());
        manager = &DirectStart::CreateGameManager();
        DirectStart::CreateAdComponents();
        DirectStart::LoadWorldAndPlayer();
        DirectStart::CountAsTutorialDone(*manager);
    }
    ~MenuTest() override {
        Time::timeScale = 1;
        harness.Scenes().DestroyAll();
        harness.Step();
        MainThreadQueue::Drain();
        playfab::PlayFabClientAPI::ForgetAllCredentials();
        ZelmoraCore::CurrentSetting() = Setting{};
        TestReset();
        Application::ResetQuitRequest();
        Application::SetScreenSize(1080, 1920);
    }

    // The embedded backend on a fresh database, with the player signed in through the real
    // sign-in chain (account, device record, title data, restore, world).
    void SignIn() {
        Application::SetPersistentDataPath(dir.path());
        GameObject& online = GameObject::Create("Online");
        DontDestroyOnLoad(online);
        BackendLink& link = online.AddComponent<BackendLink>();
        link.waitEachFrame = true;
        ASSERT_TRUE(link.Open("embedded"));
        server = &online.AddComponent<ZelmoraAPIServer>();
        online.AddComponent<ZelmoraAPILeaderBored>();
        GameManager::Player.reset();
        server->LoginServer();
        ASSERT_TRUE(harness.StepUntil([] { return GameManager::Player != nullptr; }, 2000))
            << "the sign-in chain did not restore the player";
        Settle(30);
        // The guided first mission of a new account is the first-run test's business.
        manager->CreateAccount = false;
    }

    void OpenMenu() {
        harness.Scenes().LoadSceneImmediately("Main");
        harness.Step();
        Settle();
    }
    MainUIScript& Menu() { return *MainUIScript::instance; }

    void Click(const char* path) {
        ASSERT_TRUE(input->Click(path)) << path;
        Settle();
    }
    void Back() {
        input->Back();
        Settle();
    }
    // Steps until the input queue is empty and the backend's answers have arrived.
    void Settle(int extraFrames = 3) {
        harness.StepUntil([&] { return input->Idle(); }, 600);
        harness.StepFrames(extraFrames);
    }
    std::string ActiveScene() { return harness.Scenes().ActiveSceneName(); }

    TempDir dir;
    Harness harness;
    InputInjector* input = nullptr;
    GameManager* manager = nullptr;
    ZelmoraAPIServer* server = nullptr;
};

}  // namespace nuxa::test
