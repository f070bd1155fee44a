// The end of a run of play: crash, the crash-menu wait, continue, try again and back, the star
// count and the score. Kept apart from the set-up and the per-frame step of IngameManagers.cpp.
#include <algorithm>
#include <charconv>

#include "engine/app/App.h"
#include "engine/app/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Comfort.h"
#include "game/core/GameManager.h"
#include "game/core/Setting.h"
#include "game/core/SoundManager.h"
#include "game/play/DrowLine.h"
#include "game/play/GenerateTrap.h"
#include "game/play/IngameManagers.h"
#include "game/play/MissionResultView.h"
#include "game/play/PlayServices.h"
#include "game/storage/MinePlayer.h"
#include "game/world/ZelmoraCore.h"

namespace nuxa {
namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

template <typename T>
void SetShown(const Ref<T>& component, bool shown) {
    if (component) component->gameObject().SetActive(shown);
}

// The crash count at which Endless offers no more continues; a missing or non-numeric setting
// never matches (0), so every crash opens the crash menu. Said once a round (`told`).
int MaxCrashEndless(bool& told) {
    const std::string& text = ZelmoraCore::CurrentSetting().MaxCrashEndlessOpps;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && value > 0) return value;
    if (!told) {
        told = true;
        Log::Warning("PLAY: MaxCrashEndlessOpps is \"" + text +
                     "\", not a crash count; Endless rounds have no crash limit");
    }
    return 0;
}

}  // namespace

void IngameManagers::Crash() {
    PlayServices::RequestRewardedAd();
    SoundManager::PlayCrash();
    if (Flash && NuxaBall) Flash->transform().SetPosition(NuxaBall->transform().position());
    ShowStar(false);
    SetShown(Flash, true);
    if (GenerateTrap::instance) GenerateTrap::instance->StopGeneratorTrap();
    Time::timeScale = 0;
    State->Crash();
    VideoSkipped = false;
    if (countdown) StopCoroutine(countdown);
    countdown = 0;
    SetShown(CountdownText, false);
    if (menuWait) StopCoroutine(menuWait);
    menuWait = StartCoroutine(DurationToshowMenu());
    if (!IsMission()) {
        if (btnContenue) btnContenue->interactable = PlayServices::RewardedAdLoaded();
        if (BestScoreText)
            BestScoreText->text = std::to_string(GameManager::Player ? GameManager::Player->BestScore : 0);
        return;
    }
    if (!ResultMission) return;
    MissionResultView& result = *ResultMission;
    if (result.HelpCounterOnLost == 0) {
        SetShown(result.HelpContinueByAdsButton, true);
        ++result.HelpCounterOnLost;
    } else {
        SetShown(result.HelpContinueByAdsButton, false);
    }
    SetShown(result.LoseGameObject, true);
    // Shown last: showing the screen checks the continue button against the loaded video.
    SetShown(ResultMission, true);
}

Routine IngameManagers::DurationToshowMenu() {
    co_await WaitForSecondsRealtime{PlayTuning::kCrashMenuDelay};
    CalclateScoreAndBestScore();
    if (State->IsNewBest && BestScoreText) BestScoreText->text = std::to_string(State->Bestscore);
    ++State->CountCrash;
    if (!IsMission()) {
        if (OppsUI && State->CountCrash == MaxCrashEndless(crashLimitTold)) {
            SetShown(OppsUI, true);
        } else {
            // Without the game-over panel the crash menu stands in for it, with no continue.
            if (!OppsUI && State->CountCrash == MaxCrashEndless(crashLimitTold) && btnContenue)
                btnContenue->interactable = false;
            SetShown(CrashMenu, true);
        }
    } else if (!ResultMission && State->Phase == RoundPhase::Crashed) {
        // No mission result screen in this scene: the crash menu offers try again and back.
        SetShown(CrashMenu, true);
    }
    menuWait = 0;
}

void IngameManagers::DurationThenSetScore() {
    // After a crash the result screen asks again for the wait the crash began: one is enough,
    // or the crash would count twice.
    if (menuWait) StopCoroutine(menuWait);
    menuWait = StartCoroutine(DurationToshowMenu());
}

void IngameManagers::CollectStar() {
    State->CollectStar();
}

void IngameManagers::CalclateScoreAndBestScore() {
    MinePlayer* player = GameManager::Player.get();
    const bool endless = !IsMission();
    if (!player) {
        State->Bestscore = State->score;
        return;
    }
    if (endless) player->UpdateCurrentScore(State->score);
    const int best = player->BestScore;
    if (endless && State->score > best) State->IsNewBest = true;
    if (best == 0) {
        State->Bestscore = State->score;
        if (endless) player->UpdateBestScore(State->score);
    } else if (best < State->score) {
        if (endless) player->UpdateBestScore(State->score);
        State->Bestscore = State->score;
    } else {
        State->Bestscore = best;
    }
}

void IngameManagers::BtnContenue_Clicked() {
    SoundManager::PlayClick();
    Ref<IngameManagers> self = this;
    const bool asked = PlayServices::ShowRewardedAd(
        [self] {
            if (self) self->ContainueAfterClickButton();
        },
        [self] {
            if (self) self->HideHelpContinueByAdsButton();
        });
    if (!asked) Log::Info("PLAY: no rewarded video to continue with");
}

void IngameManagers::ContainueAfterClickButton() {
    ContainueInEndless();
    PlayServices::RequestRewardedAd();
}

void IngameManagers::ContainueInEndless() {
    if (GameManager::instance) GameManager::instance->IncreaseContinue();
    ShowStar(true);
    HideFlashes();
    SetShown(CrashMenu, false);
    ResumeAfterCountdown();
    DestroyListedTraps();
    if (GenerateTrap::instance) {
        GenerateTrap::instance->StartTrapAgain();
        if (IsMission()) GenerateTrap::instance->GeneratFriendlyStars();
    }
    State->Continue();
    StartCoroutine(PeriodTimeToEnableColiderPlayer());
}

void IngameManagers::HideHelpContinueByAdsButton() {
    if (btnContenue) btnContenue->interactable = false;
    if (State->Phase == RoundPhase::Crashed) VideoSkipped = true;
}

int IngameManagers::ContinuesLeft() const {
    bool told = true;  // said already by the crash-menu wait
    const int limit = MaxCrashEndless(told);
    return limit > 0 ? std::max(0, limit - State->CountCrash) : -1;
}

void IngameManagers::BtnContenue_ClickedMission() {
    SoundManager::PlayClick();
    ShowStar(true);
    HideFlashes();
    PlayServices::ShowRewardedAd(nullptr, nullptr);
    Time::timeScale = 1;
    SetShown(CrashMenu, false);
}

void IngameManagers::BtnContenue_ClickedMission(bool withtraps) {
    ShowStar(true);
    HideFlashes();
    SetShown(CrashMenu, false);
    ResumeAfterCountdown();
    if (State->Phase == RoundPhase::Crashed) State->Continue();
    if (withtraps) {
        StartCoroutine(PeriodTimeToEnableColiderPlayer());
        if (GenerateTrap::instance) GenerateTrap::instance->StartTrapAgain();
    }
}

Routine IngameManagers::PeriodTimeToEnableColiderPlayer() {
    BlinksSpriteNuxaStar();
    if (DrowLine::Instance) DrowLine::Instance->EffectCollistion = false;
    co_await WaitForSeconds{2 * PlayTuning::kBlinkAfterContinue};
    if (DrowLine::Instance) DrowLine::Instance->EffectCollistion = true;
}

void IngameManagers::BlinksSpriteNuxaStar() {
    if (!SpritePlayer) return;
    if (Seq) Seq->Kill();
    Ref<SpriteRenderer> sprite = SpritePlayer;
    auto paint = [sprite](Color color) {
        return [sprite, color] {
            if (sprite) sprite->color = color;
        };
    };
    const float half = PlayTuning::kBlinkAfterContinue / 10;
    // With reduced motion the star dims instead of going black: the same beat, no flashing.
    const Color off = Comfort::ReducedMotion() ? Color{0.6f, 0.6f, 0.68f, 1} : Color::black();
    Seq = Sequence::Create()
              ->AppendCallback(paint(off))
              ->AppendInterval(half)
              ->AppendCallback(paint(Color::white()))
              ->AppendInterval(half)
              ->SetLoops(10)
              ->SetLink(SpritePlayer->gameObject())
              ->OnComplete(paint(Color::white()));
}

void IngameManagers::TryAgainEndless() {
    SoundManager::PlayClick();
    Time::timeScale = 1;
    LoadScene(MetaData::ConstVariable::Scenes::GameSceane);
}

void IngameManagers::BtnTryAgin_Clicked() {
    SoundManager::PlayClick();
    ShowStar(true);
    HideFlashes();
    State->ResetScore();
    Time::timeScale = 1;
    SetShown(CrashMenu, false);
    DestroyListedTraps();
    if (GenerateTrap::instance) GenerateTrap::instance->StartTrapAgain();
    if (IsMission()) LoadScene(MetaData::ConstVariable::Scenes::GameSceane);
    if (GenerateTrap::instance) GenerateTrap::instance->PlantSpeed = 3;
}

void IngameManagers::BtnBack_Clicked() {
    SoundManager::PlayClick();
    Time::timeScale = 1;
    LoadScene(MetaData::ConstVariable::Scenes::MainScene);
}

void IngameManagers::PuaseUIShow() {
    SoundManager::PlayClick();
    // Only running play pauses: the pause screen's hide sets the time scale to 1, which would
    // run the round on under a crash or result screen.
    if ((State->Phase != RoundPhase::Ready && State->Phase != RoundPhase::Playing) || Time::timeScale == 0)
        return;
    const Ref<GenericUIScript>& panel = IsMission() ? PauseMissionUI : PauseUI;
    if (panel) {
        panel->gameObject().SetActive(true);
    } else {
        Log::Info("PLAY: this scene has no pause screen");
    }
}

void IngameManagers::CalclateEndLineAgain() {
    const float height = NuxaBall ? NuxaBall->transform().position().y : 0;
    const float distance = GameManager::instance ? GameManager::instance->Level.Distance : 0;
    State->MissionLenght = height + distance > 0 ? height + distance : ZelmoraCore::Level::kDefaultDistance;
    State->ResetStars();
}

void IngameManagers::CalclateHealthPlayer() {
    for (size_t j = 0; j < ListHealth.size() && j < 3; ++j) {
        SetShown(ListHealth[j], true);
        if (static_cast<int>(j) <= State->CountCrash - 1) SetShown(ListHealth[j], false);
    }
}

void IngameManagers::ShowStar(bool show) {
    SetShown(NuxaBall, show);
}

void IngameManagers::HideFlashes() {
    SetShown(Flash, false);
    SetShown(FlashStars, false);
}

void IngameManagers::DestroyListedTraps() {
    GenerateTrap* spawner = GenerateTrap::instance;
    if (!spawner) return;
    for (const Ref<GameObject>& trap : spawner->L_activeTraps) {
        if (trap) Destroy(trap.Get());
    }
    spawner->L_activeTraps.clear();
}

void IngameManagers::LoadScene(const char* name) {
    SceneManager& scenes = Engine::Current().Scenes();
    if (scenes.IsRegistered(name)) {
        scenes.LoadScene(name);
        return;
    }
    // Leaving for a scene this build does not have yet ends the run where it stands.
    App::EndRun(std::string("the round left for ") + name + ", which this build does not have");
}

}  // namespace nuxa
