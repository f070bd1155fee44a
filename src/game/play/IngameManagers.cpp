/*
 * Runs one round from set-up to teardown. Awake fills in missing parts and offers the round to the
 * game services, so Start can use Hud and Stage unchecked; Start then dresses the stage, hands
 * State to the star and wires the buttons. A mission plays at its level's speed, while Endless
 * speeds up in steps from a coroutine. Once the tutorial is done, LateUpdate tracks the distance
 * and raises this object at the current speed. OnDestroy takes the round back from the services.
 */
#include "game/play/IngameManagers.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/GameServices.h"
#include "game/core/PlayTuning.h"
#include "game/core/Setting.h"
#include "game/play/DrowLine.h"
#include "game/play/PlayServices.h"
#include "game/play/RotateStar.h"
#include "game/play/RoundHud.h"
#include "game/play/RoundStage.h"
#include "game/play/screens/RoundScreens.h"
#include "game/storage/MinePlayer.h"
#include "game/storage/ScurityCore.h"
#include "game/world/ZelmoraCore.h"

namespace nuxa {
namespace {

using Keys = MetaData::ConstVariable::FilesSetting;
using PlayTuning::kClimbRate;
using PlayTuning::kFinishWarning;
using PlayTuning::kFirstLevel;
using PlayTuning::kTopSpeed;

// Reads the object's own flag, whatever its parents are; a null Ref counts as hidden.
bool IsShown(const Ref<GameObject>& object) {
    return object && object->activeSelf();
}

std::string Upper(std::string text) {
    // The lambda takes unsigned char because std::toupper is undefined for the negative values a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The round as the services record's round in play, while it exists.
class RunningRound : public RoundService {
public:
    explicit RunningRound(Ref<IngameManagers> round) : round(std::move(round)) {}
    void PauseIfRunning() override {
        // Before the first input nothing moves, and a crash, result or pause screen already
        // holds the round (time scale 0).
        if (!round || !round->State->IsStarted() || round->UIEnabled || Time::timeScale == 0) return;
        round->PuaseUIShow();
    }
    bool IsStarted() const override { return round && round->State->IsStarted(); }
    std::optional<Standing> Now() const override {
        if (!round) return std::nullopt;
        const RoundState& state = *round->State;
        // Over when no continue can follow: one per run, the game-over panel, or no video to watch.
        // Asked from outside the scene: its parts may already be gone while it unloads.
        const RoundScreens* screens = round->Screens.Get();
        const RoundHud* hud = round->Hud.Get();
        const bool gameOver = screens && screens->IsGameOverShown();
        // A visible crash menu means the end only when its continue button is absent or cannot be
        // pressed.
        const bool menuWithoutContinue = hud && hud->CrashMenu && hud->CrashMenu->activeInHierarchy() &&
                                         (!hud->btnContenue || !hud->btnContenue->interactable);
        const bool running = state.Result() == "running";
        // With a result other than "running", CountContinue at 0 and a pressable continue button,
        // the round is not over yet; the same crash after one continue is final.
        return Standing{state.score, std::string(state.Result()),
                        !running && (state.CountContinue >= 1 || gameOver || menuWithoutContinue)};
    }

private:
    Ref<IngameManagers> round;
};

}  // namespace

// Without a GameManager the round is Endless, the mode in which Start takes no speed, world or
// labels from the level.
MetaData::GameMode IngameManagers::Mode() {
    return GameManager::instance ? GameManager::instance->GameMode : MetaData::GameMode::Endless;
}

std::string IngameManagers::LevelId() {
    return GameManager::instance ? GameManager::instance->Level.LevelId : std::string();
}

void IngameManagers::Awake() {
    Instance = this;
    // A part the scene did not build is an empty one: the round runs without it.
    if (!Hud) Hud = &gameObject().AddComponent<RoundHud>();
    if (!Screens) Screens = &gameObject().AddComponent<RoundScreens>();
    if (!Stage) Stage = &gameObject().AddComponent<RoundStage>();
    auto running = std::make_shared<RunningRound>(this);
    // Taken before the move below empties running. OnDestroy passes this pointer to Withdraw to
    // name the service it gave.
    roundGiven = running.get();
    GameServices::Provide<RoundService>(&GameServices::round, std::move(running));
    const float distance = GameManager::instance ? GameManager::instance->Level.Distance : 0;
    // A distance of 0 or less, like a missing GameManager, takes the default, so the distance
    // checks have a length to compare with.
    State->MissionLenght = distance > 0 ? distance : ZelmoraCore::Level::kDefaultDistance;
    Hud->DressForMode(IsMission());
    ControlType();
}

void IngameManagers::OnEnable() {
    PlayServices::RequestRewardedAd();
    State->CountCrash = 0;
}

void IngameManagers::Start() {
    if (IsMission()) {
        int world = GameManager::instance->Level.WorldNumber();
        // Worlds count from 1, so both 0 and kWorldCount + 1 end up as world 1.
        if (world < 1 || world > MetaData::kWorldCount) {
            Log::Error("PLAY: level " + LevelId() + " names no world of the map; playing world 1");
            world = 1;
        }
        Stage->DressForWorld(world);
    } else {
        Stage->DressForEndless();
    }
    PlaceStar();

    RoundStage& stage = *Stage;
    // PlaceStar has already set NuxaBall if PlayerObject carries a DrowLine; the tag search serves
    // scenes where it is still empty.
    if (!stage.NuxaBall) {
        stage.NuxaBall = GameObject::FindWithTag("Player");
    } else {
        stage.SpritePlayer = stage.NuxaBall->GetComponentInChildren<SpriteRenderer>(true);
    }
    RoundHud& hud = *Hud;

    Ref<IngameManagers> self = this;
    // Any report goes out before the handler runs. Buttons the scene lacks are skipped, and the
    // click tests self first because a button may outlive the round.
    auto bind = [self](Ref<Button>& button, void (IngameManagers::*handler)(), const char* report) {
        if (!button) return;
        button->onClick += [self, handler, report] {
            if (!self) return;
            if (report) PlayServices::Report(report);
            ((*self).*handler)();
        };
    };
    bind(hud.PuaseButton, &IngameManagers::PuaseUIShow, nullptr);

    if (IsMission()) {
        const ZelmoraCore::Level& level = GameManager::instance->Level;
        // A level without a positive speed leaves State->Speed at the value it already had.
        if (level.MaximumVelocity > 0) {
            State->Speed = level.MaximumVelocity;
        } else {
            Log::Warning("PLAY: level " + level.LevelId + " has no speed; playing at " +
                         std::to_string(State->Speed));
        }
        if (hud.WorldText) hud.WorldText->text = Upper(ZelmoraCore::DisplayNameWorld(level)) + ":";
        if (hud.LevelText)
            hud.LevelText->text =
                std::to_string(level.Id) + "/" + std::to_string(ZelmoraCore::CountLevelWorld(level));
    } else {
        StartCoroutine(SpeedSchedule());
    }

    using Events = MetaData::ConstVariable::AnalyticsHelper;
    bind(hud.btnContenue, &IngameManagers::BtnContenue_Clicked, Events::ButtonEndlessContinue);
    bind(hud.btnTryAgin, &IngameManagers::TryAgainEndless, Events::ButtonRepeatEndless);
    bind(hud.btnBack, &IngameManagers::BtnBack_Clicked, nullptr);
    if (hud.TouchSlideButton) {
        hud.TouchSlideButton->onClick += [self] {
            if (self) self->TouchSlide();
        };
    }

    hud.ShowBest(GameManager::Player ? GameManager::Player->BestScore : 0);
    // Continuing costs a rewarded video, so the button is dead without one; RunningRound::Now then
    // counts a visible crash menu as the end.
    if (hud.btnContenue) hud.btnContenue->interactable = PlayServices::RewardedAdLoaded();

    TouchSlide(Control);
    ShowTutorial();

    const bool createAccount = GameManager::instance && GameManager::instance->CreateAccount;
    // Must follow ShowTutorial, which sets the Tutorial flag tested here.
    if (createAccount && LevelId() == kFirstLevel && !IsShown(hud.Tutorial)) TriggerAfterSelectControl();

    auto showButton = [](const Ref<Button>& button, bool shown) {
        if (button) button->gameObject().SetActive(shown);
    };
    // Outside account creation the two buttons give way only to a visible TutorialUI; during it
    // they start hidden in any case.
    if (!createAccount) {
        const bool tutorialUp = hud.TutorialUI && hud.TutorialUI->activeInHierarchy();
        showButton(hud.PuaseButton, !tutorialUp);
        showButton(hud.TouchSlideButton, !tutorialUp);
    } else {
        showButton(hud.PuaseButton, false);
        showButton(hud.TouchSlideButton, false);
    }
}

void IngameManagers::PlaceStar() {
    GameObject* star = Stage->PlayerObject.Get();
    auto* movement = star ? star->GetComponent<DrowLine>() : nullptr;
    if (!movement) return;
    movement->State = State;
    movement->Round = this;
    // The true argument includes inactive children, so a spin switched on later already has its
    // State.
    for (RotateStar* spin : star->GetComponentsInChildren<RotateStar>(true)) spin->State = State;
    Stage->NuxaBall = star;
}

void IngameManagers::LateUpdate() {
    BackKey();
    // The back key works during the tutorial too, but nothing below runs until it is done.
    if (!OnDoneTutorial) return;
    if (IsMission()) CalclateDistanceWithSlider();
    CheckGameDistance();
    // Scaling by deltaTime keeps the climb independent of frame rate and stops it while the time
    // scale is 0.
    if (State->BeforeFinishLine() && State->IsStarted() && !IsStopMove) {
        transform().Translate({0, kClimbRate * State->Speed * Time::deltaTime, 0});
    }
}

void IngameManagers::OnDisable() {
    if (menuWait) StopCoroutine(menuWait);
    // Zero means no wait is running, so the second call, from OnDestroy, does not stop it again.
    menuWait = 0;
}

void IngameManagers::OnDestroy() {
    OnDisable();
    // A newer round may have set Instance in its Awake before this one goes; clearing it
    // regardless would lose that round.
    if (Instance == this) Instance = nullptr;
    GameServices::Withdraw<RoundService>(&GameServices::round, roundGiven);
    roundGiven = nullptr;
}

Routine IngameManagers::SpeedSchedule() {
    while (true) {
        // Real time also passes while the time scale is 0. The speed test comes after the wait:
        // from 1 in steps of 0.2, ten waits reach about 3 and the eleventh ends the loop without
        // adding.
        co_await WaitForSecondsRealtime{static_cast<float>(timeToIncrease)};
        // Equal float steps (0.2 ten times) land a hair under 3: count those as arrived.
        if (State->Speed >= kTopSpeed - 1e-4f) break;
        State->Speed += IncreaseAmound;
    }
}

// Anything but a stored "1" becomes Touch and is written back as "0", so the toggle later finds
// one of the two values.
void IngameManagers::ControlType() {
    ScurityCore& store = GameManager::Scurity;
    if (store.Chicking(Keys::Control, true) && store.Reading(Keys::Control) == "1") {
        Control = MetaData::ControlType::Slide;
        store.Writing(Keys::Control, "1");
    } else {
        Control = MetaData::ControlType::Touch;
        store.Writing(Keys::Control, "0");
    }
}

// Shows and stores the choice without changing the Control member; Slide falls back to Touch when
// the Chicking test fails.
void IngameManagers::TouchSlide(MetaData::ControlType control) {
    ScurityCore& store = GameManager::Scurity;
    if (store.Chicking(Keys::Control, true) && control == MetaData::ControlType::Slide) {
        Hud->ShowControl(MetaData::ControlType::Slide);
        store.Writing(Keys::Control, "1");
    } else {
        Hud->ShowControl(MetaData::ControlType::Touch);
        store.Writing(Keys::Control, "0");
    }
}

// The button's toggle goes by the stored value, not by Control: "1" turns to Touch, and whatever
// else is there turns to Slide.
void IngameManagers::TouchSlide() {
    ScurityCore& store = GameManager::Scurity;
    if (store.Reading(Keys::Control) == "1") {
        Control = MetaData::ControlType::Touch;
        Hud->ShowControl(Control);
        store.Writing(Keys::Control, "0");
    } else {
        Control = MetaData::ControlType::Slide;
        Hud->ShowControl(Control);
        store.Writing(Keys::Control, "1");
    }
    if (ZelmoraCore::CurrentSetting().MiniAnalytics) {
        PlayServices::Report(MetaData::ConstVariable::Analytics::SelectTouchControl, MetaData::Name(Control));
    }
}

// The star and MainUI are shown exactly when the tutorial is not, and LateUpdate holds the climb
// on the same flag.
void IngameManagers::ShowTutorial() {
    OnDoneTutorial = GameManager::Scurity.Chicking(Keys::OnDoneTutorial, true);
    if (Stage->PlayerObject) Stage->PlayerObject->SetActive(OnDoneTutorial);
    if (Hud->MainUI) Hud->MainUI->SetActive(OnDoneTutorial);
    if (Hud->Tutorial) Hud->Tutorial->SetActive(!OnDoneTutorial);
}

void IngameManagers::TriggerAfterSelectControl() {
    if (Hud->TutorialUI) Hud->TutorialUI->SetActive(true);
    TutorialEnum = MetaData::Tutorial::ControlRightOrOnTouch;
}

void IngameManagers::CalclateDistanceWithSlider() {
    const Ref<GameObject>& star = Stage->NuxaBall;
    // The length test keeps the division below from dividing by zero.
    if (!Hud->SliderDistance || !star || State->MissionLenght <= 0) return;
    // A star at y 30 of 120 gives 0.25; below the start it stays at 0, and past the finish at 1.
    Hud->SliderDistance->SetValue(Mathf::Clamp01(star->transform().position().y / State->MissionLenght));
}

void IngameManagers::CheckGameDistance() {
    const Ref<GameObject>& star = Stage->NuxaBall;
    // Runs in both modes and only ever sets the flag. With a length of 100 and, say, a warning of
    // 10, a star at 91 sets it and one at exactly 90 does not.
    if (star && State->MissionLenght < star->transform().position().y + kFinishWarning)
        State->IsMissionWillFinish = true;
}

}  // namespace nuxa
