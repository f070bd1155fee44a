/*
 * Builds the overlay screens of a round as object trees in code. Build makes the canvas and a
 * RoundScreens part on it, then calls one builder per screen. A typical builder lays a dim
 * backdrop, adds the screen's script to it, puts a panel with labels and buttons inside, and
 * writes those into the script's fields. Each script gets the round, and four of the five builders
 * also write their script into round.Screens, so that pointer must be set before they run. Each
 * screen is switched off on its own, apart from the canvas.
 */
#include "game/scenes/InGameScreens.h"

#include <string>

#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/play/IngameManagers.h"
#include "game/play/screens/OppsUIScript.h"
#include "game/play/screens/PauseUIMissionScript.h"
#include "game/play/screens/PauseUIScript.h"
#include "game/play/screens/ResultEndless.h"
#include "game/play/screens/ResultMissionUIScript.h"
#include "game/play/screens/RoundScreens.h"
#include "game/scenes/ComfortNote.h"
#include "game/scenes/ScreenWidgets.h"

namespace nuxa {
namespace {

using widgets::Label;
using widgets::PlaceTop;
using widgets::RoundButton;
using widgets::WideButton;

constexpr int kScreensOrder = 10;  // above the HUD, below the loading panel and the ad video
using widgets::kGold;
using widgets::kSoftInk;
constexpr Color kDim = Color::Hex(0x05061A, 0.72f);
using widgets::kVideoArmSeconds;

// A full-screen dim backdrop that takes every press, named after the screen's field.
GameObject& Screen(const std::string& name, GameObject* parent) {
    Image& dim = UiFactory::CreateImage(name, parent, "", kDim);
    RectTransform::Of(dim).Stretch();
    return dim.gameObject();
}

// The panel keeps the anchors the factory gives it and is moved by `lift`. Positive is upward
// here, while the y passed to PlaceTop counts down from the parent's top edge.
GameObject& Panel(GameObject* screen, const char* sprite, float w, float h, float lift = 40) {
    Image& panel = UiFactory::CreateImage("Panel", screen, sprite);
    RectTransform::Of(panel).sizeDelta = {w, h};
    RectTransform::Of(panel).anchoredPosition = {0, lift};
    return panel.gameObject();
}

// Needs round.Screens to be set already, since the finished script is stored there. The helpers
// return references, and their addresses go straight into the script's fields.
void BuildPause(IngameManagers& round, GameObject* canvas) {
    GameObject& screen = Screen("PauseUI", canvas);
    auto& pause = screen.AddComponent<PauseUIScript>();
    GameObject* box = &Panel(&screen, "PanelDark", 820, 860);
    PlaceTop(RectTransform::Of(Label("Title", box, "PAUSED", 96, Color::white())), 0, 70, 700, 130);
    PlaceTop(RectTransform::Of(Label("Hint", box, "Take a breath, star pilot", 38, kSoftInk)), 0, 200, 700,
             60);
    pause.ContinueButton = &RoundButton("ContinueButton", box, "Icon/Play", "RESUME", 0, 300, 260);
    pause.ContinueWithoutAds = Sprites::Get("Icon/Play");
    pause.BackMenuButton =
        &WideButton("BackMenuButton", box, "MENU", "ButtonRed", "Icon/Home", 650, 560, 140);
    pause.Round = &round;
    round.Screens->PauseUI = &pause;
    // Switched off by itself, so waking the canvas later does not bring the screen up with it.
    screen.SetActive(false);
}

// Differs from the Endless pause in its lower row: the map and a restart stand side by side where
// the other has one wide menu button. It uses its own script type and its own slot in
// round.Screens.
void BuildPauseMission(IngameManagers& round, GameObject* canvas) {
    GameObject& screen = Screen("PauseMissionUI", canvas);
    auto& pause = screen.AddComponent<PauseUIMissionScript>();
    GameObject* box = &Panel(&screen, "PanelDark", 820, 900);
    PlaceTop(RectTransform::Of(Label("Title", box, "PAUSED", 96, Color::white())), 0, 70, 700, 130);
    PlaceTop(RectTransform::Of(Label("Hint", box, "The finish line can wait", 38, kSoftInk)), 0, 200, 700,
             60);
    pause.ContinueButton = &RoundButton("ContinueButton", box, "Icon/Play", "RESUME", 0, 300, 260);
    pause.ContinueWithoutAds = Sprites::Get("Icon/Play");
    pause.HomeButton = &RoundButton("HomeButton", box, "Icon/Home", "MAP", -150, 650, 170);
    pause.RepateButton = &RoundButton("RepateButton", box, "Icon/Retry", "RESTART", 150, 650, 170);
    pause.Round = &round;
    round.Screens->PauseMissionUI = &pause;
    screen.SetActive(false);
}

// Win and lose share one box with the stars and the score. Only the title and the buttons differ,
// and those sit in two overlapping parts that both start off.
void BuildResultMission(IngameManagers& round, GameObject* canvas) {
    GameObject& screen = Screen("ResultMission", canvas);
    auto& result = screen.AddComponent<ResultMissionUIScript>();
    GameObject* box = &Panel(&screen, "Panel", 900, 1240, 20);

    // Three star seats, the middle one larger and raised; the filled star pops in over the seat.
    RectTransform& row = UiFactory::Element("Stars", box);
    PlaceTop(row, 0, 170, 820, 300);
    // The outer seats drop by just the size they lack: 60 + 210 = 270, the same as 0 + 270 for the
    // middle one. All three therefore stand on one bottom line; change a size and its drop must
    // follow.
    const float xs[] = {-250, 0, 250}, sizes[] = {210, 270, 210}, drops[] = {60, 0, 60};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        Image& seat = UiFactory::CreateImage("StarSeat" + n, &row.gameObject(), "Icon/StarEmpty");
        seat.raycastTarget = false;
        seat.preserveAspect = true;
        PlaceTop(RectTransform::Of(seat), xs[i], drops[i], sizes[i], sizes[i]);
        Image& star = UiFactory::CreateImage("Star" + n, &seat.gameObject(), "Icon/StarFilled");
        star.raycastTarget = false;
        star.preserveAspect = true;
        // As a child stretched over its seat, the filled star takes the seat's size and place, so
        // only the seat is positioned by number.
        RectTransform::Of(star).Stretch();
        star.gameObject().SetActive(false);
        // Added from left to right, so Stars[0] is the left star and Stars[2] the right one.
        result.Stars.emplace_back(star);
    }
    result.StarsText = &Label("StarsText", box, "", 36, kSoftInk);
    PlaceTop(RectTransform::Of(*result.StarsText), 0, 480, 700, 50);
    result.ScoreText = &Label("ScoreText", box, "SCORE 0", 84, kGold);
    PlaceTop(RectTransform::Of(*result.ScoreText), 0, 520, 760, 110);

    // Both parts are stretched over the whole box, so positions inside them are box positions.
    // That is why the two titles can use the same y of 50 and land on the same spot.
    auto panel = [box](const char* name) -> GameObject& {
        RectTransform& part = UiFactory::Element(name, box);
        part.Stretch();
        part.gameObject().SetActive(false);
        return part.gameObject();
    };
    GameObject& win = panel("CongratesObject");
    PlaceTop(RectTransform::Of(Label("Title", &win, "LEVEL COMPLETE!", 80, Color::white())), 0, 50, 820, 110);
    result.GetMoreStarsButton =
        &WideButton("GetMoreStarsButton", &win, "+1 STAR", "ButtonGreen", "Icon/Video", 680);
    result.GetMoreStarsButton->armDelay = kVideoArmSeconds;
    result.HomeButtonWin = &RoundButton("HomeButtonWin", &win, "Icon/Home", "MAP", -250, 890, 170);
    result.RetunButtonWin = &RoundButton("RetunButtonWin", &win, "Icon/Retry", "REPLAY", 0, 890, 170);
    result.ContinueButtonWin = &RoundButton("ContinueButtonWin", &win, "Icon/Next", "NEXT", 250, 890, 170);

    GameObject& lose = panel("LoseGameObject");
    PlaceTop(RectTransform::Of(Label("Title", &lose, "MISSION FAILED", 80, Color::Hex(0xFF8A8A))), 0, 50, 820,
             110);
    // Same y of 680 as the extra star button of the win part; the two parts are alternatives, so
    // the places may coincide.
    result.HelpContinueByAdsButton =
        &WideButton("HelpContinueByAdsButton", &lose, "CONTINUE", "ButtonGreen", "Icon/Video", 680);
    result.HelpContinueByAdsButton->armDelay = kVideoArmSeconds;
    // Hung on the button itself rather than on the panel, so the note disappears whenever the
    // button is switched off.
    Text& offer = Label("ContinueNote", &result.HelpContinueByAdsButton->gameObject(),
                        IngameManagers::ContinueOfferText(1), 34, kSoftInk);
    RectTransform& o = RectTransform::Of(offer);
    // Anchored to the button's bottom centre with its own pivot at the top, the note hangs 4 units
    // below the button and may be wider than it.
    o.anchorMin = o.anchorMax = {0.5f, 0};
    o.pivot = {0.5f, 1};
    o.sizeDelta = {820, 52};
    o.anchoredPosition = {0, -4};
    result.HomeButtonLose = &RoundButton("HomeButtonLose", &lose, "Icon/Home", "MAP", -140, 890, 170);
    result.RetunButtonLose = &RoundButton("RetunButtonLose", &lose, "Icon/Retry", "RETRY", 140, 890, 170);

    // Placed on the box, outside the win and lose parts, so it serves both. It ends at 1150 + 76 =
    // 1226, just inside the box height of 1240.
    Text& comfort = Label("ComfortText", box, "", 30, kSoftInk);
    PlaceTop(RectTransform::Of(comfort), 0, 1150, 800, 76);
    comfort.gameObject().AddComponent<ComfortNote>();
    result.CongratesObject = &win;
    result.LoseGameObject = &lose;
    result.Round = &round;
    round.Screens->ResultMission = &result;
    screen.SetActive(false);
}

// The Endless end of a round: score, best score, the ranked note, and two wide buttons one above
// the other instead of the row of round ones.
void BuildGameOver(IngameManagers& round, GameObject* canvas) {
    GameObject& screen = Screen("OppsUI", canvas);
    auto& opps = screen.AddComponent<OppsUIScript>();
    GameObject* box = &Panel(&screen, "PanelDark", 860, 1080);
    PlaceTop(RectTransform::Of(Label("Title", box, "GAME OVER", 100, Color::Hex(0xFF8A8A))), 0, 60, 780, 130);
    Image& trophy = UiFactory::CreateImage("Trophy", box, "Icon/Trophy");
    trophy.raycastTarget = false;
    trophy.preserveAspect = true;
    PlaceTop(RectTransform::Of(trophy), 0, 210, 200, 200);
    opps.OppsScoreText = &Label("OppsScoreText", box, "Score :0", 80, kGold);
    PlaceTop(RectTransform::Of(*opps.OppsScoreText), 0, 440, 780, 110);
    opps.OppsBestText = &Label("OppsBestText", box, "Best Score :0", 50, kSoftInk);
    PlaceTop(RectTransform::Of(*opps.OppsBestText), 0, 560, 780, 70);
    // What the backend said of a ranked round; empty otherwise.
    PlaceTop(RectTransform::Of(Label("RankedTextOver", box, "", 36, kSoftInk)), 0, 632, 780, 52);
    opps.ReturnButton = &WideButton("ReturnButton", box, "PLAY AGAIN", "ButtonGreen", "Icon/Retry", 690, 620);
    opps.HomeButton = &WideButton("HomeButton", box, "MENU", "ButtonRed", "Icon/Home", 870, 620);
    // Ends at 1000 + 76 = 1076 in a box of 1080, so nothing more fits below it.
    Text& comfort = Label("ComfortText", box, "", 30, kSoftInk);
    PlaceTop(RectTransform::Of(comfort), 0, 1000, 800, 76);
    comfort.gameObject().AddComponent<ComfortNote>();
    opps.Round = &round;
    round.Screens->OppsUI = &opps;
    screen.SetActive(false);
}

// Here the screen gets just its backdrop and its script; unlike the others it is not stored in
// round.Screens.
void BuildResultEndless(IngameManagers& round, GameObject* canvas) {
    GameObject& screen = Screen("ResultEndless", canvas);
    screen.AddComponent<ResultEndless>().Round = &round;
    screen.SetActive(false);
}

}  // namespace

// Order matters: the canvas goes to sleep before anything is added, and round.Screens is set
// before the builders write into it. The returned root is still asleep, so the caller has to wake
// it.
GameObject& InGameScreens::Build(IngameManagers& round) {
    Canvas& canvas = UiFactory::CreateCanvas("ScreensCanvas", kScreensOrder);
    GameObject& root = canvas.gameObject();
    root.SetActive(false);
    auto& screens = root.AddComponent<RoundScreens>();
    // The mission flag is read once, at build time, and handed over together with the round's
    // state.
    screens.Listen(round.State, IngameManagers::IsMission());
    round.Screens = &screens;
    BuildPause(round, &root);
    BuildPauseMission(round, &root);
    BuildResultMission(round, &root);
    BuildGameOver(round, &root);
    BuildResultEndless(round, &root);
    return root;
}

}  // namespace nuxa
