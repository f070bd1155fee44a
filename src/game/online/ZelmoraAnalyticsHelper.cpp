/*
 * Collects usage counters and passes named events on to analytics. Scene loads drive most of it:
 * each one swaps the play and menu timers, raises the manager's round count when play begins, and
 * writes the counters out. Continues, going to the background and quitting write them again. Start
 * subscribes to these engine events and OnDestroy removes the subscriptions by token. Handling of
 * the music and the running round on a pause does not depend on the analytics setting.
 */
#include "game/online/ZelmoraAnalyticsHelper.h"

#include "engine/app/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "game/core/GameManager.h"
#include "game/core/GameServices.h"
#include "game/core/MetaData.h"
#include "game/core/Setting.h"
#include "game/core/SoundManager.h"
#include "game/online/BackendLink.h"
#include "game/world/ZelmoraCore.h"
#include "services/analytics/Analytics.h"

namespace nuxa {
namespace {

bool MiniAnalytics() {
    // Read afresh on every call, so a changed setting applies from the next event or write.
    return ZelmoraCore::CurrentSetting().MiniAnalytics;
}

bool InPlayScene() {
    Engine* engine = Engine::CurrentOrNull();
    return engine && engine->Scenes().ActiveSceneName() == MetaData::ConstVariable::Scenes::GameSceane;
}

// The game's analytics reports (GameServices), sent through the helper while it exists.
class HelperReports : public AnalyticsService {
public:
    void Report(const std::string& name) override {
        if (ZelmoraAnalyticsHelper::instance) ZelmoraAnalyticsHelper::instance->SendHeatMap(name);
    }
    void Report(const std::string& name, const std::string& value) override {
        if (ZelmoraAnalyticsHelper::instance) ZelmoraAnalyticsHelper::instance->SendHeatMap(name, value);
    }
    void ReportControl(const std::string& name, const std::string& value) override {
        if (ZelmoraAnalyticsHelper::instance)
            ZelmoraAnalyticsHelper::instance->SendHeatMapControl(name, value);
    }
};

}  // namespace

void ZelmoraAnalyticsHelper::Awake() {
    instance = this;
    // An analytics file that is already open is kept, and without a data folder none is opened
    // here.
    if (Analytics::FilePath().empty() && !Application::PersistentDataPath().empty())
        Analytics::Open(Application::PersistentDataPath());
    auto reports = std::make_shared<HelperReports>();
    reportsGiven = reports.get();
    GameServices::Provide<AnalyticsService>(&GameServices::analytics, std::move(reports));
    if (auto* manager = GetComponent<GameManager>()) {
        // The callback captures nothing and looks up `instance` when called, so the manager may
        // keep it after this component has gone.
        manager->ContinueCounter = [] {
            if (instance) instance->IncreaseContinue();
        };
    }
}

void ZelmoraAnalyticsHelper::Start() {
    Ref<ZelmoraAnalyticsHelper> self = this;
    sceneToken = Engine::Current().Scenes().sceneLoaded.Add(this, [self](Scene& scene) {
        if (self) self->OnSceneLoaded(scene);
    });
    pauseToken = AppLifecycle::Paused().Add(this, [self](bool paused) {
        if (self) self->OnApplicationPause(paused);
    });
    quitToken = AppLifecycle::Quitting().Add(this, [self] {
        if (self) self->OnApplicationQuit();
    });
}

void ZelmoraAnalyticsHelper::OnDestroy() {
    // The engine may already be gone during teardown, hence the null check here, while Start can
    // rely on a current one.
    if (Engine* engine = Engine::CurrentOrNull()) engine->Scenes().sceneLoaded.RemoveToken(sceneToken);
    AppLifecycle::Paused().RemoveToken(pauseToken);
    AppLifecycle::Quitting().RemoveToken(quitToken);
    if (instance == this) {
        instance = nullptr;
        GameServices::Withdraw<AnalyticsService>(&GameServices::analytics, reportsGiven);
        reportsGiven = nullptr;
    }
}

void ZelmoraAnalyticsHelper::Update() {
    if (!Input::GetKeyUp(KeyCode::Escape)) return;
    if (InPlayScene()) {
        ++EscapeInGame;
    } else {
        ++EscapeMain;
    }
}

void ZelmoraAnalyticsHelper::SendHeatMap(const std::string& heat) {
    if (MiniAnalytics()) Analytics::CustomEvent(heat);
}

void ZelmoraAnalyticsHelper::SendHeatMap(const std::string& heat, const std::string& value) {
    // The value becomes the name of the event's single parameter, with a constant 1 beside it:
    // heat "Control" with value "Slide" sends the event Control with Slide = 1.
    if (MiniAnalytics()) Analytics::CustomEvent(heat, {{value, 1}});
}

void ZelmoraAnalyticsHelper::SendHeatMapControl(const std::string& heat, const std::string& value) {
    SendHeatMap(heat, value);
}

ZelmoraAnalyticsHelper::Counters ZelmoraAnalyticsHelper::UsageCounters() const {
    using Keys = MetaData::ConstVariable::Analytics;
    // The round counts belong to the manager and are written as 0 when there is none; the other
    // counters are this component's own.
    const GameManager* manager = GameManager::instance;
    return {
        {Keys::CountMission, std::to_string(manager ? manager->CountMission : 0)},
        {Keys::CountEndless, std::to_string(manager ? manager->CountEndless : 0)},
        {Keys::CountContinue, std::to_string(CountContinue)},
        {Keys::DuationInGame, std::to_string(DurationInGame)},
        {Keys::EscapeInGame, std::to_string(EscapeInGame)},
        {Keys::EscapeMain, std::to_string(EscapeMain)},
        {Keys::CountAfterContinue, std::to_string(CountAfterContinue)},
        {Keys::DurationInMain, std::to_string(DurationInMain)},
    };
}

void ZelmoraAnalyticsHelper::SendMiniAnalytics() {
    if (!MiniAnalytics()) return;
    Services().backend->UpdateAnalyticsData(UsageCounters());
}

void ZelmoraAnalyticsHelper::TriggerTimerinGame() {
    // Stopping first keeps at most one play timer alive. If the play scene loads twice in a row, a
    // second coroutine would otherwise count each second double.
    TriggerStopTimerinGame();
    gameTimer = StartCoroutine(GameSeconds());
}

void ZelmoraAnalyticsHelper::TriggerStopTimerinGame() {
    if (gameTimer) StopCoroutine(gameTimer);
    // 0 means no timer is running, so stopping twice does nothing the second time.
    gameTimer = 0;
}

void ZelmoraAnalyticsHelper::TriggerTimeinMain() {
    TriggerStopTimerinMain();
    mainTimer = StartCoroutine(MainSeconds());
}

void ZelmoraAnalyticsHelper::TriggerStopTimerinMain() {
    if (mainTimer) StopCoroutine(mainTimer);
    mainTimer = 0;
}

Routine ZelmoraAnalyticsHelper::GameSeconds() {
    while (true) {
        // Counted before the wait, so a started second counts whole: a timer stopped after 2.5
        // seconds has added 3, at 0, 1 and 2 seconds. Two such rounds add 6.
        ++DurationInGame;
        // CountContinue is not reset between rounds, so after the first continue every later
        // second of play counts here too, in new rounds as well.
        if (CountContinue > 0) ++CountAfterContinue;
        co_await WaitForSeconds{1};
    }
}

Routine ZelmoraAnalyticsHelper::MainSeconds() {
    while (true) {
        ++DurationInMain;
        co_await WaitForSeconds{1};
    }
}

void ZelmoraAnalyticsHelper::OnSceneLoaded(Scene& scene) {
    if (!MiniAnalytics()) return;
    if (scene.name == MetaData::ConstVariable::Scenes::GameSceane) {
        TriggerTimerinGame();
        TriggerStopTimerinMain();
        if (GameManager* manager = GameManager::instance) {
            // Any mode other than Mission is counted as Endless.
            if (manager->GameMode == MetaData::GameMode::Mission) {
                manager->IncreaseMission();
            } else {
                manager->IncreaseEndless();
            }
        }
    } else {
        TriggerTimeinMain();
        TriggerStopTimerinGame();
    }
    // Sent last, so the write already includes the round that was just counted.
    SendMiniAnalytics();
}

void ZelmoraAnalyticsHelper::IncreaseContinue() {
    ++CountContinue;
    SendMiniAnalytics();
}

void ZelmoraAnalyticsHelper::OnApplicationPause(bool paused) {
    SoundManager* sound = GameManager::instance ? GameManager::instance->SoundManager.Get() : nullptr;
    AudioSource* music = sound ? sound->MainSound.Get() : nullptr;
    if (!paused) {
        // The flag records that this method stopped the music, so music that was already silent
        // before the pause is not started on return.
        if (musicStopped && music) music->Play();
        musicStopped = false;
        return;
    }
    Log::Info("IsPause");
    if (MiniAnalytics()) SendMiniAnalytics();
    // A second pause without a return between finds the music silent and leaves the flag set, so
    // it still resumes later.
    if (music && music->isPlaying()) {
        music->Stop();
        musicStopped = true;
    }
    PauseRunningRound();
}

void ZelmoraAnalyticsHelper::OnApplicationQuit() {
    Log::Info("IsQuit");
    if (!MiniAnalytics()) return;
    SendMiniAnalytics();
    // The backend (in the game by default) goes with the process: let the last write land.
    if (auto* link = GetComponent<BackendLink>()) link->WaitForAnswers();
}

void ZelmoraAnalyticsHelper::PauseRunningRound() {
    // Only a round in play: before the first input nothing moves, and a crash, result or pause
    // screen already holds the round (time scale 0).
    if (InPlayScene()) Services().round->PauseIfRunning();
}

}  // namespace nuxa
