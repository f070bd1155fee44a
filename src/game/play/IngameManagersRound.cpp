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
#include "game/play/RoundHud.h"
#include "game/play/RoundStage.h"
#include "game/play/screens/RoundScreens.h"
#include "game/storage/MinePlayer.h"
#include "game/world/ZelmoraCore.h"

namespace nuxa {
namespace {

// The crash count at which Endless offers no more continues; a missing or non-numeric setting
// never matches (0), so every crash opens the crash menu. Said once a round (`told`).
int MaxCrashEndless(bool& told) {
    const std::string& text = ZelmoraCore::CurrentSetting().MaxCrashEndlessOpps;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number above 0: "3" gives 3, while "3x", " 3", "0" and an empty
    // setting fall through to 0. The caller compares after raising CountCrash, which is then at
    // least 1, so 0 cannot match.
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
    if (GenerateTrap::instance) GenerateTrap::instance->StopGeneratorTrap();
    Time::timeScale = 0;
    VideoSkipped = false;
    if (countdown) StopCoroutine(countdown);
    countdown = 0;
    if (menuWait) StopCoroutine(menuWait);
    menuWait = StartCoroutine(DurationToshowMenu());
    // Last: the stage fires the flash, the HUD sets the crash menu and, in Mission, the result
    // screen comes up (and asks for the crash-menu wait again).
    State->Crash();
}

Routine IngameManagers::DurationToshowMenu() {
    co_await WaitForSecondsRealtime{PlayTuning::kCrashMenuDelay};
    CalclateScoreAndBestScore();
    if (State->IsNewBest) Hud->ShowBest(State->Bestscore);
    ++State->CountCrash;
    if (!IsMission()) {
        if (Screens->OppsUI && State->CountCrash == MaxCrashEndless(crashLimitTold)) {
            Screens->ShowGameOver();
        } else {
            // Without the game-over panel the crash menu stands in for it, with no continue.
            if (!Screens->OppsUI && State->CountCrash == MaxCrashEndless(crashLimitTold) && Hud->btnContenue)
                Hud->btnContenue->interactable = false;
            Hud->ShowCrashMenu(true);
        }
    } else if (!Screens->ResultMission && State->Phase == RoundPhase::Crashed) {
        // No mission result screen in this scene: the crash menu offers try again and back.
        Hud->ShowCrashMenu(true);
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
    Stage->ShowStar(true);
    Stage->HideFlashes();
    Hud->ShowCrashMenu(false);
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
    if (Hud->btnContenue) Hud->btnContenue->interactable = false;
    if (State->Phase == RoundPhase::Crashed) VideoSkipped = true;
}

int IngameManagers::ContinuesLeft() const {
    bool told = true;  // said already by the crash-menu wait
    const int limit = MaxCrashEndless(told);
    return limit > 0 ? std::max(0, limit - State->CountCrash) : -1;
}

void IngameManagers::BtnContenue_ClickedMission(bool withtraps) {
    Stage->ShowStar(true);
    Stage->HideFlashes();
    Hud->ShowCrashMenu(false);
    ResumeAfterCountdown();
    if (State->Phase == RoundPhase::Crashed) State->Continue();
    if (withtraps) {
        StartCoroutine(PeriodTimeToEnableColiderPlayer());
        if (GenerateTrap::instance) GenerateTrap::instance->StartTrapAgain();
    }
}

Routine IngameManagers::PeriodTimeToEnableColiderPlayer() {
    Stage->BlinkStar(PlayTuning::kBlinkAfterContinue);
    if (DrowLine::Instance) DrowLine::Instance->EffectCollistion = false;
    co_await WaitForSeconds{2 * PlayTuning::kBlinkAfterContinue};
    if (DrowLine::Instance) DrowLine::Instance->EffectCollistion = true;
}

void IngameManagers::TryAgainEndless() {
    SoundManager::PlayClick();
    // The time scale is static and a crash leaves it at 0, so it is restored before the scene is
    // loaded again.
    Time::timeScale = 1;
    LoadScene(MetaData::ConstVariable::Scenes::GameSceane);
}

void IngameManagers::BtnTryAgin_Clicked() {
    SoundManager::PlayClick();
    Stage->ShowStar(true);
    Stage->HideFlashes();
    State->ResetScore();
    Time::timeScale = 1;
    Hud->ShowCrashMenu(false);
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
    if (!Screens || !Screens->ShowPause()) Log::Info("PLAY: this scene has no pause screen");
}

void IngameManagers::CalclateEndLineAgain() {
    const float height = Stage->NuxaBall ? Stage->NuxaBall->transform().position().y : 0;
    const float distance = GameManager::instance ? GameManager::instance->Level.Distance : 0;
    State->MissionLenght = height + distance > 0 ? height + distance : ZelmoraCore::Level::kDefaultDistance;
    State->ResetStars();
}

void IngameManagers::DestroyListedTraps() {
    GenerateTrap* spawner = GenerateTrap::instance;
    if (!spawner) return;
    for (const Ref<GameObject>& trap : spawner->L_activeTraps) {
        // A trap that hit the star has already destroyed itself, so its entry may be empty.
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
