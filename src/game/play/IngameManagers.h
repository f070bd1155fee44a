#pragma once
// The round controller of the "InGame" scene. What the rules change (phase, score, stars, speed,
// crashes, continues) is its RoundState, which the scene also hands to the spawner, the finish
// line and the round's three parts: the HUD (RoundHud), the overlay screens (RoundScreens) and
// the stage (RoundStage), which listen to it. Its object is the view origin: the camera rides on
// it, it rises with the star, the walls move it sideways, and traps spawn 10 units above it. One
// round is one load of the scene.
//
// Hooks: Awake (created with the scene) picks the finish height;
// OnEnable asks for a rewarded video and clears the crash count; Start dresses the scene for the
// mode and level of the game manager; LateUpdate (step 8) lifts the view and tracks the mission
// progress. Crash, continue and the score are its methods too (IngameManagersRound.cpp).
// Times: the Endless speed steps, the crash-menu delay and the flash count real time; the view's
// rise, the blink after a continue and the spawning count game time.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/MetaData.h"
#include "game/core/PlayTuning.h"
#include "game/play/RoundState.h"

namespace nuxa {

class RoundHud;
class RoundScreens;
class RoundStage;
class RoundService;

class IngameManagers : public Component {
public:
    // The one round controller of the scene, for tools (the autoplayer, the run summary, the
    // benchmarks); the round's parts are handed theirs by the scene that builds them.
    static inline IngameManagers* Instance = nullptr;

    // The round's phase, score, stars and continues; the scene hands the same one to the spawner,
    // the finish line, the HUD, the screens and the stage, and this controller to the star.
    std::shared_ptr<RoundState> State = std::make_shared<RoundState>();
    // Its parts, set by the scene (an empty one stands in for a part the scene lacks).
    Ref<RoundHud> Hud;
    Ref<RoundScreens> Screens;
    Ref<RoundStage> Stage;

    // The Endless speed steps: IncreaseAmound every timeToIncrease seconds of real time.
    float IncreaseAmound = PlayTuning::kSpeedRise;
    int32_t timeToIncrease = PlayTuning::kSpeedRiseEvery;
    // An overlay panel (pause, result, game over) is up: presses do not steer the star.
    bool UIEnabled = false;
    MetaData::ControlType Control = MetaData::ControlType::Touch;
    // The first-play tutorial: the control was chosen (the play field shows), the guided
    // mission's step, and whether it holds the star at a stop point.
    static inline bool OnDoneTutorial = true;
    MetaData::Tutorial TutorialEnum = MetaData::Tutorial::None;
    bool IsStopMove = false;
    // The continue video of the last crash was closed before its reward (the button is greyed
    // for that reason); cleared by the next crash.
    bool VideoSkipped = false;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The round has begun (the first accepted input came); false without a round.
    static bool IsStartGame() { return Instance && Instance->State->IsStarted(); }

    // Switches the control type (the HUD's button), or sets it (the tutorial's choice).
    void TouchSlide(MetaData::ControlType control);
    void TouchSlide();

    // Crash, continue and score (IngameManagersRound.cpp).
    void Crash();
    void DurationThenSetScore();
    void CollectStar();
    void ContainueInEndless();
    void BtnContenue_ClickedMission(bool withtraps);
    void TryAgainEndless();
    void BtnTryAgin_Clicked();
    void BtnBack_Clicked();
    void PuaseUIShow();
    void CalclateEndLineAgain();

    // Resuming (IngameManagersResume.cpp): counts down 3, 2, 1 on real time with the game
    // frozen, then sets the time scale to 1.
    void ResumeAfterCountdown();
    bool IsCountingDown() const { return countdown != 0; }
    // Continues the Endless run still offers at its crash menu (this one included); -1 without
    // a crash limit.
    int ContinuesLeft() const;
    static std::string ContinueOfferText(int left);

    // The current round's mode and level (from the game manager; Endless without one).
    static MetaData::GameMode Mode();
    static bool IsMission() { return Mode() == MetaData::GameMode::Mission; }
    static std::string LevelId();
    // Loads a scene at the end of the frame; leaving for one this build lacks ("Main" until the
    // menus exist) ends the run where it stands, so the run summary reports the round.
    static void LoadScene(const char* name);

private:
    void ControlType();
    void ShowTutorial();
    void TriggerAfterSelectControl();
    void CalclateDistanceWithSlider();
    void CheckGameDistance();
    void PlaceStar();
    void CalclateScoreAndBestScore();
    void BtnContenue_Clicked();
    void ContainueAfterClickButton();
    void HideHelpContinueByAdsButton();
    // The back key that no screen above took pauses running play, or declines the continue
    // offer of the crash menu (the run ends on the game-over panel).
    void BackKey();

    Routine SpeedSchedule();
    Routine DurationToshowMenu();
    Routine PeriodTimeToEnableColiderPlayer();
    void DestroyListedTraps();

    Routine Countdown();
    RoutineId menuWait = 0;
    RoutineId countdown = 0;
    bool crashLimitTold = false;               // a crash limit that is not a number was logged this round
    const RoundService* roundGiven = nullptr;  // what it put into the services record
};

}  // namespace nuxa
