#pragma once
// The mission result screen. The caller picks the panel before showing it (the finish line: win
// or lose; a crash: lose, with the continue-by-video button offered once a round). Each time it
// is shown it rates the run with up to three stars (they pop in on real time, the game being
// frozen), hides the video buttons when no video is loaded, closes the round's score, and 0.3 s
// of real time later writes "SCORE <n>". Its buttons: home, retry (both panels), next level,
// one extra star for a video, and continue after a crash for a video. Rewards are granted only
// on the video's reward event, and only while the screen is up.
#include <vector>

#include "engine/core/Ref.h"
#include "game/play/MissionResultView.h"
#include "game/world/ZelmoraCore.h"

namespace nuxa {

class Image;

class ResultMissionUIScript : public MissionResultView {
public:
    std::vector<Ref<Image>> Stars;  // left to right
    Ref<Text> StarsText;
    Ref<Button> HomeButtonLose, HomeButtonWin;
    Ref<Button> RetunButtonLose, RetunButtonWin;
    Ref<Button> ContinueButtonWin;
    Ref<Button> GetMoreStarsButton;

    void OnEnable() override;
    void OnDisable() override;
    // The back key declines the continue offer while it stands (no thanks), else goes home.
    void Update() override;

    void CalclateStars();
    void HelpByAds();
    void AfterWatchAds();
    void AfterWatchAdsContinue();
    void ContinueAfterWatchAds();
    void HideHelpContinueByAdsButton();

    // The level after the game manager's one: the next of its world, after a world's last level
    // (or after Id 30) the first of the next world; null after the last level of the last world.
    static const ZelmoraCore::Level* NextLevel();

private:
    Routine GetScore();
    void SetUp();
    void PopStar(Image& star, int order);
    int RunStars() const;

    bool isSetUp = false;
    // Which reward this screen waits for; cleared when it is hidden, so a late event grants nothing.
    bool waitsExtraStar = false;
    bool waitsContinue = false;
    bool extraStar = false;  // the video's star was granted: one more star is drawn
};

}  // namespace nuxa
