#pragma once
// How the game is used, reported two ways while the title setting MiniAnalytics is on: named
// events through the analytics service, and usage counters (seconds in play and in the menus,
// back-key presses, rounds, continues) written into the account's user data. Lives on the game
// manager's object for the whole run; its counters start at 0 with the process and are never
// reset. The second counters tick at once when started and then every second of game time, so
// they stand still while play is frozen. The back-key counters count even with analytics off.
//
// It also watches the application: going to the background (focus lost, minimised) and the
// end of the process write the counters; a running round pauses itself with its mode's pause
// screen and the music stops until the game is in front again.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SceneManager.h"

namespace nuxa {

class AnalyticsService;

class ZelmoraAnalyticsHelper : public Component {
public:
    enum class TypeControl { None = 0, Touch = 1, Slide = 2, FreeMove = 3 };
    using Counters = std::vector<std::pair<std::string, std::string>>;

    static inline ZelmoraAnalyticsHelper* instance = nullptr;

    int32_t DurationInGame = 0;
    int32_t DurationInMain = 0;
    int32_t EscapeInGame = 0;
    int32_t EscapeMain = 0;
    int32_t CountContinue = 0;
    int32_t CountAfterContinue = 0;

    // Step 3 of the frame when first shown; Awake wires the play code's analytics reports.
    void Awake() override;
    void Start() override;
    // Step 5: the back-key counters.
    void Update() override;
    void OnDestroy() override;

    void SendHeatMap(const std::string& heat);
    void SendHeatMap(const std::string& heat, const std::string& value);
    void SendHeatMapControl(const std::string& heat, const std::string& value);
    // Writes the counters through the backend service (into the account's user data).
    void SendMiniAnalytics();
    // The counters in the order they are written.
    Counters UsageCounters() const;

    void TriggerTimerinGame();
    void TriggerStopTimerinGame();
    void TriggerTimeinMain();
    void TriggerStopTimerinMain();

    void OnSceneLoaded(Scene& scene);
    void IncreaseContinue();
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();

private:
    Routine GameSeconds();
    Routine MainSeconds();
    void PauseRunningRound();

    RoutineId gameTimer = 0;
    RoutineId mainTimer = 0;
    bool musicStopped = false;
    Event<Scene&>::Token sceneToken = 0;
    Event<bool>::Token pauseToken = 0;
    Event<>::Token quitToken = 0;
    const AnalyticsService* reportsGiven = nullptr;  // what it put into the services record
};

}  // namespace nuxa
