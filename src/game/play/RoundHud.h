#pragma once
// The round's interface on the HUD canvas: the top bar (best score, pause and control-type
// buttons), the mission panel (world, level, progress, the star counter's group, hearts), the
// Endless crash menu, the 3-2-1 count-down and the seats of the tutorial's screens; the score and
// star labels are its Counters. The round controller binds the buttons and dresses it at the
// start. It follows RoundState's PhaseChanged: on a crash it drops the count-down and, in
// Endless, sets the crash menu's continue button by the loaded video and shows the player's best;
// on the finish line's result, in a scene without a result screen, the crash menu closes the
// round. Each part is optional.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/MetaData.h"
#include "game/play/RoundPhase.h"

namespace nuxa {

struct Sprite;
class Button;
class HudCounters;
class Image;
class RoundState;
class Slider;
class Text;

class RoundHud : public Component {
public:
    Ref<HudCounters> Counters;
    // The top bar.
    Ref<GameObject> BestScoreGameObject;
    Ref<Text> BestScoreText;
    Ref<Button> PuaseButton;
    Ref<Button> TouchSlideButton;
    Ref<Image> IconTouch;
    std::shared_ptr<Sprite> TouchSprite, SlideSprite;
    // The mission panel.
    Ref<GameObject> StartCountContener;
    Ref<Text> WorldText, LevelText;
    Ref<Slider> SliderDistance;
    Ref<GameObject> ContainerHealth;
    std::vector<Ref<GameObject>> ListHealth;
    // The Endless crash menu.
    Ref<GameObject> CrashMenu;
    Ref<Button> btnContenue, btnTryAgin, btnBack;
    // The big "3", "2", "1" shown before play resumes after a pause or a continue.
    Ref<Text> CountdownText;
    // The play field's interface, and the seats of the tutorial's control choice and hints.
    Ref<GameObject> MainUI;
    Ref<GameObject> Tutorial;
    Ref<GameObject> TutorialUI;
    // The scene has no mission result screen: the crash menu stands in for it (set by the scene).
    bool CrashMenuShowsResult = false;

    void Listen(std::shared_ptr<RoundState> round);
    void OnDestroy() override;

    // Before the round's start: the mission panel (Mission) or the best score (Endless); in
    // Mission the pause button takes the best score's place. The hearts stay hidden.
    void DressForMode(bool mission);
    void ShowBest(int best);
    void ShowControl(MetaData::ControlType control);
    // 1..3 shows the count-down's number, 0 hides it.
    void ShowCountdown(int n);
    void ShowCrashMenu(bool shown);
    bool IsCrashMenuShown() const;

private:
    void OnPhase(RoundPhase phase);
    std::shared_ptr<RoundState> state;
    bool mission = false;
};

}  // namespace nuxa
