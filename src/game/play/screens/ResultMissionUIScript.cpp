/*
 * Presents the result of a Mission round and routes the player onward. Each showing draws the
 * stars, starts the delayed score label and, the first time, binds the buttons. The two rewarded
 * videos work alike: a waiting flag is set, the video is requested, and the reward callback acts
 * only while that flag is still up. NextLevel decides both whether the next button is shown and
 * where it leads.
 */
#include "game/play/screens/ResultMissionUIScript.h"

#include <algorithm>
#include <string>

#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/MetaData.h"
#include "game/core/Setting.h"
#include "game/core/SoundManager.h"
#include "game/play/IngameManagers.h"
#include "game/play/PlayServices.h"
#include "game/play/screens/ScreenParts.h"

namespace nuxa {
namespace {

constexpr float kScoreDelay = 0.3f;  // real seconds
constexpr int kLastShownNextLevel = 15;
constexpr int kWorldJumpLevel = 30;
constexpr float kStarPopSeconds = 0.35f;
constexpr float kStarPopGap = 0.22f;


}  // namespace

int ResultMissionUIScript::RunStars() const {
    return Round ? Round->State->LogicStarCount : 0;
}

void ResultMissionUIScript::OnEnable() {
    if (ScreenParts::IsShown(HelpContinueByAdsButton) && !PlayServices::RewardedAdLoaded())
        ScreenParts::SetShown(HelpContinueByAdsButton, false);
    Show();
    CalclateStars();
    if (ScreenParts::IsShown(GetMoreStarsButton) && !PlayServices::RewardedAdLoaded()) ScreenParts::SetShown(GetMoreStarsButton, false);
    if (Round) Round->DurationThenSetScore();
    StartCoroutine(GetScore());
    if (!isSetUp) SetUp();
}

// Dropping both flags makes a reward that arrives after the screen was hidden do nothing.
void ResultMissionUIScript::OnDisable() {
    Hide();
    waitsExtraStar = false;
    waitsContinue = false;
}

// On a lost round with the continue offer showing, the first back press only dismisses the offer;
// the next one presses home.
void ResultMissionUIScript::Update() {
    if (!Input::TakeKeyUp(KeyCode::Escape)) return;
    const bool lose = LoseGameObject && LoseGameObject->activeSelf();
    if (lose && ScreenParts::IsShown(HelpContinueByAdsButton)) {
        SoundManager::PlayClick();
        HideHelpContinueByAdsButton();
        return;
    }
    const Ref<Button>& home = lose ? HomeButtonLose : HomeButtonWin;
    if (home) home->onClick.Invoke();
}

// Hides all the stars first, so it can be called again when the count changes. The count is capped
// at 3 and at the number of images: 2 caught plus the extra star draws 3, and 5 caught also draws
// 3.
void ResultMissionUIScript::CalclateStars() {
    for (const Ref<Image>& star : Stars) ScreenParts::SetShown(star, false);
    const int run = RunStars() + (extraStar ? 1 : 0);
    const int count = std::min<int>(run > 2 ? 3 : run, static_cast<int>(Stars.size()));
    for (int i = 0; i < count; ++i) {
        if (!Stars[i]) continue;
        ScreenParts::SetShown(Stars[i], true);
        PopStar(*Stars[i], i);
    }
}

void ResultMissionUIScript::PopStar(Image& star, int order) {
    // The game is frozen under this screen: the stars pop in on real time, one after another.
    star.transform().localScale = {0, 0, 1};
    // The start is staggered by order: the third star (order 2) waits 0.15 + 2 * 0.22 = 0.59
    // seconds and is full size at 0.94.
    Sequence::Create()
        ->AppendInterval(0.15f + order * kStarPopGap)
        ->Append(DOScale(star.transform(), 1.0f, kStarPopSeconds)->SetEase(Ease::OutBack))
        ->SetUpdate(true)
        ->SetLink(star.gameObject());
}

Routine ResultMissionUIScript::GetScore() {
    // A wait on game time would not end while the time scale is 0. The score is read after the
    // wait, not when the screen opens.
    co_await WaitForSecondsRealtime{kScoreDelay};
    const int score = Round ? Round->State->score : 0;
    if (ScoreText) ScoreText->text = "SCORE " + std::to_string(score);
}

void ResultMissionUIScript::SetUp() {
    isSetUp = true;
    // The offer needs room for one more star: with 2 caught it can appear, with 3 the row is
    // already full.
    ScreenParts::SetShown(GetMoreStarsButton, RunStars() <= 2 && PlayServices::RewardedAdLoaded());
    const int levelId = GameManager::instance ? GameManager::instance->Level.Id : 0;
    // Without a level to go on to (after the last level of the last world) there is no next step.
    ScreenParts::SetShown(ContinueButtonWin, levelId != kLastShownNextLevel && NextLevel() != nullptr);

    using Scenes = MetaData::ConstVariable::Scenes;
    using Events = MetaData::ConstVariable::AnalyticsHelper;
    Ref<ResultMissionUIScript> self = this;
    auto home = [] {
        SoundManager::PlayClick();
        IngameManagers::LoadScene(Scenes::MainScene);
        if (GameManager::instance) GameManager::instance->ReturnFromSeason = true;
    };
    ScreenParts::OnClick(HomeButtonLose, home);
    ScreenParts::OnClick(HomeButtonWin, home);
    // Retrying a lost round stays in the scene and lets the round restart itself, unlike the
    // repeat button of a won round, which loads the scene again. Deactivating the panel comes last
    // and runs OnDisable, which releases the input block.
    ScreenParts::OnClick(RetunButtonLose, [self] {
        SoundManager::PlayClick();
        PlayServices::Report(Events::ButtonRepeatMission);
        if (!self) return;
        if (self->Round) self->Round->BtnTryAgin_Clicked();
        ScreenParts::SetShown(self->LoseGameObject, false);
        ScreenParts::SetShown(self->CongratesObject, false);
        self->gameObject().SetActive(false);
    });
    ScreenParts::OnClick(RetunButtonWin, [] {
        SoundManager::PlayClick();
        Time::timeScale = 1;
        IngameManagers::LoadScene(Scenes::GameSceane);
    });
    ScreenParts::OnClick(ContinueButtonWin, [] {
        SoundManager::PlayClick();
        // Looked up at the press and before the manager is changed, because NextLevel reads the
        // PlanetIndex and LevelIndex that are overwritten below.
        const ZelmoraCore::Level* next = NextLevel();
        if (!next || !GameManager::instance) return;
        GameManager& manager = *GameManager::instance;
        // World numbers start at 1 and PlanetIndex at 0, so world 3 is stored as 2.
        manager.PlanetIndex = next->WorldNumber() - 1;
        manager.Level = *next;
        manager.LevelIndex = next->Id;
        Time::timeScale = 1;
        IngameManagers::LoadScene(Scenes::GameSceane);
    });
    ScreenParts::OnClick(GetMoreStarsButton, [self] {
        if (!self) return;
        // Set before asking: a video may grant its reward before the call returns.
        self->waitsExtraStar = true;
        const bool asked = PlayServices::ShowRewardedAd(
            [self] {
                if (self) self->AfterWatchAds();
            },
            [self] {
                if (self) self->HideHelpContinueByAdsButton();
            });
        // No video was started, so the flag must not stay up for a later callback. The reference
        // is checked again because the callbacks may already have run.
        if (!asked && self) self->waitsExtraStar = false;
    });
    ScreenParts::OnClick(HelpContinueByAdsButton, [self] {
        PlayServices::Report(Events::ButtonMissionContinue);
        if (self) self->HelpByAds();
    });
}

// The flag stays up from the request until the reward uses it, the request is refused or the
// screen is hidden.
void ResultMissionUIScript::HelpByAds() {
    // Set before asking: a video may grant its reward before the call returns.
    waitsContinue = true;
    Ref<ResultMissionUIScript> self = this;
    const bool asked = PlayServices::ShowRewardedAd(
        [self] {
            if (self) self->AfterWatchAdsContinue();
        },
        [self] {
            if (self) self->HideHelpContinueByAdsButton();
        });
    if (!asked && self) self->waitsContinue = false;
}

void ResultMissionUIScript::AfterWatchAds() {
    if (!waitsExtraStar) return;
    // Lowered before the star is granted, so a second reward callback for the same video adds
    // nothing.
    waitsExtraStar = false;
    if (GameManager::instance) {
        ZelmoraCore::Level& level = GameManager::instance->Level;
        const int stored = ZelmoraCore::GetPointByMaximum(level);
        // The stored value is raised only if this run reached it: 2 caught with 2 stored passes on
        // 3, while 1 caught with 2 stored changes nothing.
        if (RunStars() >= stored) ZelmoraCore::OpenedOnWinInGame(level, stored + 1, true);
    }
    // Back to this screen with the star drawn, so the player goes on with NEXT.
    extraStar = true;
    ScreenParts::SetShown(GetMoreStarsButton, false);
    CalclateStars();
}

void ResultMissionUIScript::AfterWatchAdsContinue() {
    if (!waitsContinue) return;
    waitsContinue = false;
    ContinueAfterWatchAds();
}

// The round is told first; deactivating the panel afterwards runs OnDisable, so UIEnabled is
// cleared once the round's own handler has returned.
void ResultMissionUIScript::ContinueAfterWatchAds() {
    if (Round) Round->BtnContenue_ClickedMission(true);
    ScreenParts::SetShown(LoseGameObject, false);
    gameObject().SetActive(false);
}

void ResultMissionUIScript::HideHelpContinueByAdsButton() {
    ScreenParts::SetShown(HelpContinueByAdsButton, false);
}

// Returns the level after the current one, or null if there is no manager, the world is out of
// range, or the following world is missing or empty. The result points into the settings' level
// list, so the next button copies the level into the manager.
const ZelmoraCore::Level* ResultMissionUIScript::NextLevel() {
    if (!GameManager::instance) return nullptr;
    const GameManager& manager = *GameManager::instance;
    const auto& worlds = ZelmoraCore::CurrentSetting().SolarSystem.Planets;
    const int world = manager.PlanetIndex;
    if (world < 0 || world >= static_cast<int>(worlds.size())) return nullptr;
    const auto& levels = worlds[world].ChiledLevel;
    // LevelIndex holds a level's Id but is used here as a zero-based position, which lands on the
    // following entry when Ids count from 1: LevelIndex 4 gives levels[4], the fifth. The value
    // 30, or one outside the list, moves on to the first level of the next world.
    if (manager.LevelIndex != kWorldJumpLevel && manager.LevelIndex >= 0 &&
        manager.LevelIndex < static_cast<int>(levels.size()))
        return &levels[manager.LevelIndex];
    if (world + 1 >= static_cast<int>(worlds.size()) || worlds[world + 1].ChiledLevel.empty()) return nullptr;
    return &worlds[world + 1].ChiledLevel.front();
}

}  // namespace nuxa
