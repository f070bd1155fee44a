#pragma once
// The round controller of the "InGame" scene. What the rules change (phase, score, stars, speed,
// crashes, continues) is its RoundState, which the scene also hands to the spawner and the finish
// line; the HUD counters listen to it. The widgets, screens and stage objects it still holds are
// reached through the static Instance. Its object is the view origin: the camera rides on it,
// it rises with the star, the walls move it sideways, and traps spawn 10 units above it. One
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
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "game/core/MetaData.h"
#include "game/core/PlayTuning.h"
#include "game/play/RoundState.h"

namespace nuxa {

struct Sprite;
class Sequence;
class RectTransform;
class SpriteRenderer;
class Button;
class Text;
class Image;
class Slider;
class GenericUIScript;
class MissionResultView;
class HudCounters;
class RoundService;

class IngameManagers : public Component {
public:
    std::shared_ptr<Sprite> ContinueWithoutAds;
    Ref<RectTransform> PosLeftWall, PosRightWall;
    Ref<GameObject> LeftWall, RightWall;
    static inline IngameManagers* Instance = nullptr;
    Ref<GenericUIScript> PauseUI;
    Ref<GenericUIScript> PauseMissionUI;
    Ref<MissionResultView> ResultMission;
    Ref<Button> PuaseButton;
    float IncreaseAmound = PlayTuning::kSpeedRise;
    Ref<GameObject> BestScoreGameObject;
    Ref<Text> BestScoreText;
    int32_t timeToIncrease = PlayTuning::kSpeedRiseEvery;
    Ref<GameObject> CrashMenu;
    // The score and star labels, which follow State.
    Ref<HudCounters> Counters;
    Ref<Text> WorldText, LevelText;
    static inline bool OnDoneTutorial = true;
    Ref<Button> btnContenue, btnTryAgin, btnBack;
    Ref<GameObject> NuxaBall;
    Ref<GameObject> Flash;
    Ref<GameObject> FlashStars;
    Ref<GameObject> FinishLine;
    Ref<GameObject> StartCountContener;
    std::vector<std::shared_ptr<Sprite>> BG_Sprite;
    std::vector<std::shared_ptr<Sprite>> BG_Floor_Sprite;
    Ref<SpriteRenderer> BG_image, BG_Floor;
    Vec3 Right{}, Left{};
    Ref<GameObject> PlayerObject;
    Ref<GenericUIScript> OppsUI;
    Ref<Slider> SliderDistance;
    Ref<GameObject> ContainerHealth;
    std::vector<Ref<GameObject>> ListHealth;
    Ref<SpriteRenderer> SpritePlayer;
    std::vector<Prefab> ParticlWalls;
    Ref<GameObject> RefranceParticalWalls;
    bool UIEnabled = false;
    std::shared_ptr<Sprite> TouchSprite, SlideSprite;
    Ref<Button> TouchSlideButton;
    Ref<Image> IconTouch;
    MetaData::ControlType Control = MetaData::ControlType::Touch;
    Ref<GameObject> Tutorial;
    Ref<GameObject> MainUI;
    Ref<GameObject> TutorialUI;
    MetaData::Tutorial TutorialEnum = MetaData::Tutorial::None;
    bool IsStopMove = false;

    // The round's phase, score, stars and continues; the scene hands the same one to the spawner
    // and the finish line, and this controller to the star it places.
    std::shared_ptr<RoundState> State = std::make_shared<RoundState>();
    // The continue video of the last crash was closed before its reward (the button is greyed
    // for that reason); cleared by the next crash.
    bool VideoSkipped = false;
    // The big "3", "2", "1" shown before play resumes after a pause or a continue.
    Ref<Text> CountdownText;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The round has begun (the first accepted input came); false without a round.
    static bool IsStartGame() { return Instance && Instance->State->IsStarted(); }

    // Control type and tutorials.
    void ControlType();
    void TouchSlide(MetaData::ControlType control);
    void TouchSlide();
    void ShowTutorial();
    void TriggerAfterSelectControl();

    void SetWallInScreenSizePhone();
    void CalclateDistanceWithSlider();
    void CheckGameDistance();

    // Crash, continue and score (IngameManagersRound.cpp).
    void Crash();
    void DurationThenSetScore();
    void CollectStar();
    void CalclateScoreAndBestScore();
    void BtnContenue_Clicked();
    void ContainueAfterClickButton();
    void ContainueInEndless();
    void HideHelpContinueByAdsButton();
    void BtnContenue_ClickedMission();
    void BtnContenue_ClickedMission(bool withtraps);
    void BlinksSpriteNuxaStar();
    void TryAgainEndless();
    void BtnTryAgin_Clicked();
    void BtnBack_Clicked();
    void PuaseUIShow();
    void CalclateEndLineAgain();
    void CalclateHealthPlayer();

    // The back key and resuming (IngameManagersResume.cpp). The back key that no screen above
    // took pauses running play, or declines the continue offer of the crash menu (the run ends
    // on the game-over panel). Resume counts down 3, 2, 1 on real time with the game frozen,
    // then sets the time scale to 1.
    void BackKey();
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
    Routine SpeedSchedule();
    Routine DurationToshowMenu();
    Routine PeriodTimeToEnableColiderPlayer();
    void DressForWorld(int world);
    void DressForEndless();
    void PlacePlayer(Prefab prefab);
    void AddWallEffect(size_t index);
    void ShowStar(bool show);
    void HideFlashes();
    void DestroyListedTraps();

    std::shared_ptr<Sequence> Seq;
    Routine Countdown();
    RoutineId menuWait = 0;
    RoutineId countdown = 0;
    bool crashLimitTold = false;
    const RoundService* roundGiven = nullptr;  // what it put into the services record  // a crash limit that
                                               // is not a number was logged this round
};

}  // namespace nuxa
