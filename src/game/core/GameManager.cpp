/*
 * Publishes the live manager through a static pointer, hands over the comfort options on waking
 * and, from Start on, listens for loaded scenes to hide the waiting panel when the game scene
 * arrives. Coroutines do the waiting: one times the panel out, the other holds back the mission
 * map until its scene has loaded.
 */
#include "game/core/GameManager.h"

#include "engine/app/App.h"
#include "engine/app/Engine.h"
#include "engine/platform/Log.h"
#include "game/core/Comfort.h"
#include "game/core/GameServices.h"

namespace nuxa {

void GameManager::Awake() {
    instance = this;
    Comfort::SetRunSpeed(App::Options().gameSpeed);
    Comfort::Apply();
}

void GameManager::Start() {
    Ref<GameManager> self = this;
    sceneLoadedToken = Engine::Current().Scenes().sceneLoaded.Add(this, [self](Scene& scene) {
        if (self) self->OnSceneLoaded(scene);
    });
}

void GameManager::OnDestroy() {
    if (Engine* engine = Engine::CurrentOrNull()) engine->Scenes().sceneLoaded.RemoveToken(sceneLoadedToken);
    // Only the published manager clears the pointer, so destroying another one leaves it intact.
    if (instance == this) instance = nullptr;
}

void GameManager::OnSceneLoaded(Scene& scene) {
    if (scene.name == MetaData::ConstVariable::Scenes::GameSceane && Loading_Panel)
        Loading_Panel->SetActive(false);
}

void GameManager::IncreaseContinue() {
    if (ContinueCounter) ContinueCounter();
}

void GameManager::ShowOrHideLoadingPanel(bool isShow) {
    if (isShow) {
        StartCoroutine(LoadingPanelRoutine());
    } else if (Loading_Panel) {
        Loading_Panel->SetActive(false);
    }
}

Routine GameManager::LoadingPanelRoutine() {
    if (Loading_Panel) Loading_Panel->SetActive(true);
    co_await WaitForSeconds{15};
    // The panel is tested again because it may have been destroyed during the wait.
    if (Loading_Panel) Loading_Panel->SetActive(false);
}

void GameManager::OnTestMission() {
    if (!Engine::Current().Scenes().IsRegistered(MetaData::ConstVariable::Scenes::MainScene)) {
        Log::Warning("GAME: there is no Main scene to open the mission map in");
        return;
    }
    StartCoroutine(TestMissionRoutine());
}

Routine GameManager::TestMissionRoutine() {
    auto load = Engine::Current().Scenes().LoadSceneAsync(MetaData::ConstVariable::Scenes::MainScene);
    // A named awaiter: g++ 12 destroys a temporary one holding a capture twice.
    WaitUntil loaded{[load] { return load->isDone; }};
    co_await loaded;
    // The menu service is looked up only after both waits; looked up earlier, it could still be
    // the null object, which opens nothing.
    co_await EndOfFrame{};
    // Without a menu in "Main" this only loaded the scene.
    Services().menu->ExploreMissionMap();
}

}  // namespace nuxa
