#include "game/play/IngameManagers.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/GameServices.h"
#include "game/core/PlayTuning.h"
#include "game/core/Setting.h"
#include "game/play/DrowLine.h"
#include "game/play/PlayServices.h"
#include "game/play/screens/GenericUIScript.h"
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

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

bool IsShown(const Ref<GameObject>& object) {
    return object && object->activeSelf();
}

std::string Upper(std::string text) {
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
        const bool gameOver = round->OppsUI && round->OppsUI->gameObject().activeInHierarchy();
        const bool menuWithoutContinue = round->CrashMenu && round->CrashMenu->activeInHierarchy() &&
                                         (!round->btnContenue || !round->btnContenue->interactable);
        const bool running = state.Result() == "running";
        return Standing{state.score, std::string(state.Result()),
                        !running && (state.CountContinue >= 1 || gameOver || menuWithoutContinue)};
    }

private:
    Ref<IngameManagers> round;
};

}  // namespace

MetaData::GameMode IngameManagers::Mode() {
    return GameManager::instance ? GameManager::instance->GameMode : MetaData::GameMode::Endless;
}

std::string IngameManagers::LevelId() {
    return GameManager::instance ? GameManager::instance->Level.LevelId : std::string();
}

void IngameManagers::Awake() {
    Instance = this;
    auto running = std::make_shared<RunningRound>(this);
    roundGiven = running.get();
    GameServices::Provide<RoundService>(&GameServices::round, std::move(running));
    const float distance = GameManager::instance ? GameManager::instance->Level.Distance : 0;
    State->MissionLenght = distance > 0 ? distance : ZelmoraCore::Level::kDefaultDistance;
    SetShown(StartCountContener, false);
    SetShown(ContainerHealth, false);
    if (IsMission()) {
        SetShown(StartCountContener, true);
        SetShown(BestScoreGameObject, false);
        // The pause button takes the best score's place at the top.
        if (PuaseButton && BestScoreGameObject) {
            auto* pause = PuaseButton->GetComponent<RectTransform>();
            auto* best = BestScoreGameObject->GetComponent<RectTransform>();
            if (pause && best) pause->anchoredPosition.y = best->anchoredPosition.y;
        }
    }
    ControlType();
}

void IngameManagers::OnEnable() {
    PlayServices::RequestRewardedAd();
    State->CountCrash = 0;
}

void IngameManagers::Start() {
    if (IsMission()) {
        int world = GameManager::instance->Level.WorldNumber();
        if (world < 1 || world > MetaData::kWorldCount) {
            Log::Error("PLAY: level " + LevelId() + " names no world of the map; playing world 1");
            world = 1;
        }
        DressForWorld(world);
    } else {
        DressForEndless();
    }

    if (!NuxaBall) {
        NuxaBall = GameObject::FindWithTag("Player");
    } else {
        SpritePlayer = NuxaBall->GetComponentInChildren<SpriteRenderer>(true);
    }

    Ref<IngameManagers> self = this;
    auto bind = [self](Ref<Button>& button, void (IngameManagers::*handler)(), const char* report) {
        if (!button) return;
        button->onClick += [self, handler, report] {
            if (!self) return;
            if (report) PlayServices::Report(report);
            ((*self).*handler)();
        };
    };
    bind(PuaseButton, &IngameManagers::PuaseUIShow, nullptr);

    if (IsMission()) {
        const ZelmoraCore::Level& level = GameManager::instance->Level;
        if (level.MaximumVelocity > 0) {
            State->Speed = level.MaximumVelocity;
        } else {
            Log::Warning("PLAY: level " + level.LevelId + " has no speed; playing at " +
                         std::to_string(State->Speed));
        }
        if (WorldText) WorldText->text = Upper(ZelmoraCore::DisplayNameWorld(level)) + ":";
        if (LevelText)
            LevelText->text =
                std::to_string(level.Id) + "/" + std::to_string(ZelmoraCore::CountLevelWorld(level));
    } else {
        StartCoroutine(SpeedSchedule());
    }

    using Events = MetaData::ConstVariable::AnalyticsHelper;
    bind(btnContenue, &IngameManagers::BtnContenue_Clicked, Events::ButtonEndlessContinue);
    bind(btnTryAgin, &IngameManagers::TryAgainEndless, Events::ButtonRepeatEndless);
    bind(btnBack, &IngameManagers::BtnBack_Clicked, nullptr);
    if (TouchSlideButton) {
        TouchSlideButton->onClick += [self] {
            if (self) self->TouchSlide();
        };
    }

    if (BestScoreText)
        BestScoreText->text = std::to_string(GameManager::Player ? GameManager::Player->BestScore : 0);
    if (btnContenue) btnContenue->interactable = PlayServices::RewardedAdLoaded();

    TouchSlide(Control);
    ShowTutorial();

    const bool createAccount = GameManager::instance && GameManager::instance->CreateAccount;
    if (createAccount && LevelId() == kFirstLevel && !IsShown(Tutorial)) TriggerAfterSelectControl();

    auto showButton = [](const Ref<Button>& button, bool shown) {
        if (button) button->gameObject().SetActive(shown);
    };
    if (!createAccount) {
        const bool tutorialUp = TutorialUI && TutorialUI->activeInHierarchy();
        showButton(PuaseButton, !tutorialUp);
        showButton(TouchSlideButton, !tutorialUp);
    } else {
        showButton(PuaseButton, false);
        showButton(TouchSlideButton, false);
    }
}

void IngameManagers::DressForWorld(int world) {
    AddWallEffect(static_cast<size_t>(world - 1));
    PlacePlayer(Prefabs::Load("Prefabs/Trap/World_" + std::to_string(world) + "/PlayerNuxa"));
    const auto w = static_cast<size_t>(world);
    if (BG_image && w < BG_Sprite.size()) BG_image->sprite = BG_Sprite[w];
    const bool floor = world <= 6 || world == 10;
    if (BG_Floor) {
        BG_Floor->gameObject().SetActive(floor);
        if (floor && w < BG_Floor_Sprite.size()) BG_Floor->sprite = BG_Floor_Sprite[w];
    }
}

void IngameManagers::DressForEndless() {
    AddWallEffect(10);
    PlacePlayer(Prefabs::Load("Prefabs/Trap/World_2/PlayerNuxa"));
    if (BG_image && !BG_Sprite.empty()) BG_image->sprite = BG_Sprite[0];
    if (BG_Floor) BG_Floor->gameObject().SetActive(false);
}

void IngameManagers::AddWallEffect(size_t index) {
    if (index >= ParticlWalls.size() || !ParticlWalls[index]) return;
    GameObject* parent = RefranceParticalWalls && RefranceParticalWalls->transform().parent()
                             ? &RefranceParticalWalls->transform().parent()->gameObject()
                             : nullptr;
    GameObject& effect =
        Instantiate(ParticlWalls[index], parent ? parent->transform().position() : Vec3{}, {}, parent);
    effect.transform().localScale = {1, 1, 1};
}

void IngameManagers::PlacePlayer(Prefab prefab) {
    if (!prefab) return;
    GameObject& star = Instantiate(prefab);
    star.transform().localScale = {0.5f, 0.5f, 0};
    if (auto* movement = star.GetComponent<DrowLine>()) movement->State = State;
    PlayerObject = &star;
}

void IngameManagers::LateUpdate() {
    BackKey();
    if (!OnDoneTutorial) return;
    if (IsMission()) CalclateDistanceWithSlider();
    CheckGameDistance();
    if (State->BeforeFinishLine() && State->IsStarted() && !IsStopMove) {
        transform().Translate({0, kClimbRate * State->Speed * Time::deltaTime, 0});
    }
}

void IngameManagers::OnDisable() {
    if (Seq) {
        Seq->Pause();
        Seq->Kill();
        Seq.reset();
    }
    if (menuWait) StopCoroutine(menuWait);
    menuWait = 0;
}

void IngameManagers::OnDestroy() {
    OnDisable();
    if (Instance == this) Instance = nullptr;
    GameServices::Withdraw<RoundService>(&GameServices::round, roundGiven);
    roundGiven = nullptr;
}

Routine IngameManagers::SpeedSchedule() {
    while (true) {
        co_await WaitForSecondsRealtime{static_cast<float>(timeToIncrease)};
        // Equal float steps (0.2 ten times) land a hair under 3: count those as arrived.
        if (State->Speed >= kTopSpeed - 1e-4f) break;
        State->Speed += IncreaseAmound;
    }
}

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

void IngameManagers::TouchSlide(MetaData::ControlType control) {
    ScurityCore& store = GameManager::Scurity;
    if (store.Chicking(Keys::Control, true) && control == MetaData::ControlType::Slide) {
        if (IconTouch) IconTouch->sprite = SlideSprite;
        store.Writing(Keys::Control, "1");
    } else {
        if (IconTouch) IconTouch->sprite = TouchSprite;
        store.Writing(Keys::Control, "0");
    }
}

void IngameManagers::TouchSlide() {
    ScurityCore& store = GameManager::Scurity;
    if (store.Reading(Keys::Control) == "1") {
        Control = MetaData::ControlType::Touch;
        if (IconTouch) IconTouch->sprite = TouchSprite;
        store.Writing(Keys::Control, "0");
    } else {
        Control = MetaData::ControlType::Slide;
        if (IconTouch) IconTouch->sprite = SlideSprite;
        store.Writing(Keys::Control, "1");
    }
    if (ZelmoraCore::CurrentSetting().MiniAnalytics) {
        PlayServices::Report(MetaData::ConstVariable::Analytics::SelectTouchControl, MetaData::Name(Control));
    }
}

void IngameManagers::ShowTutorial() {
    OnDoneTutorial = GameManager::Scurity.Chicking(Keys::OnDoneTutorial, true);
    SetShown(PlayerObject, OnDoneTutorial);
    SetShown(MainUI, OnDoneTutorial);
    SetShown(Tutorial, !OnDoneTutorial);
}

void IngameManagers::TriggerAfterSelectControl() {
    SetShown(TutorialUI, true);
    TutorialEnum = MetaData::Tutorial::ControlRightOrOnTouch;
}

void IngameManagers::SetWallInScreenSizePhone() {
    Camera* camera = Camera::main();
    if (!camera) return;
    auto place = [camera](const Ref<RectTransform>& marker, Vec3& side, const Ref<GameObject>& wall) {
        if (!marker) return;
        const Vec2 screen = marker->ScreenRect().center();
        side = {camera->ScreenToWorldPoint({screen.x, screen.y, 0}).x, 0, 0};
        if (wall) wall->transform().SetPosition(side);
    };
    place(PosRightWall, Right, RightWall);
    place(PosLeftWall, Left, LeftWall);
}

void IngameManagers::CalclateDistanceWithSlider() {
    if (!SliderDistance || !NuxaBall || State->MissionLenght <= 0) return;
    SliderDistance->SetValue(Mathf::Clamp01(NuxaBall->transform().position().y / State->MissionLenght));
}

void IngameManagers::CheckGameDistance() {
    if (NuxaBall && State->MissionLenght < NuxaBall->transform().position().y + kFinishWarning)
        State->IsMissionWillFinish = true;
}

}  // namespace nuxa
