#include "game/scenes/InGameHud.h"

#include <string>

#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/effects/InGameEffects.h"
#include "game/play/FlashingScript.h"
#include "game/play/GenerateTrap.h"
#include "game/play/HudCounters.h"
#include "game/play/IngameManagers.h"
#include "game/play/RoundHud.h"
#include "game/play/RoundStage.h"
#include "game/scenes/ComfortNote.h"
#include "game/scenes/CrashMenuTitle.h"
#include "game/scenes/ScreenWidgets.h"
#include "game/scenes/StaticMarkers.h"
#include "game/tutorial/TutorialRoundWatch.h"
#include "game/tutorial/TutorialScreens.h"

namespace nuxa {
namespace {

constexpr Color kGold = Color::Hex(0xFFD45C);
constexpr Color kSoftInk = Color::Hex(0xC8CCF6);

// The same from the parent's top-right corner.
void PlaceTopRight(RectTransform& rt, float x, float y, float w, float h) {
    // Anchor and pivot sit on the same corner, so x and y are the gaps to the right and top edges.
    // Both are negated because the y axis points up: the pause button's 36 and 50 become an
    // anchored position of -36, -50.
    rt.anchorMin = rt.anchorMax = {1, 1};
    rt.pivot = {1, 1};
    rt.sizeDelta = {w, h};
    rt.anchoredPosition = {-x, -y};
}

Text& Label(const std::string& name, GameObject* parent, const std::string& text, float size, Color color,
            TextAnchor alignment) {
    Text& label = UiFactory::CreateText(name, parent, text, size);
    label.color = color;
    label.alignment = alignment;
    label.shadow = true;
    label.wrap = false;
    // A longer text (the continue offer, a ranked round's reason) shrinks to stay inside its box.
    label.bestFit = true;
    label.maxSize = size;
    label.minSize = size * 0.6f;
    return label;
}

// An invisible point anchored at a fraction of the screen's width: a spawn column or a wall.
RectTransform& Marker(const std::string& name, GameObject* parent, float anchorX, float offsetX) {
    // The marker's x is the parent's width times anchorX, plus offsetX. On a parent 1080 wide the
    // left wall (0, 60) lands at 60 and the right wall (1, -60) at 1020, so the markers follow the
    // screen's width without being recomputed.
    RectTransform& rt = UiFactory::Element(name, parent);
    rt.anchorMin = rt.anchorMax = {anchorX, 0.5f};
    rt.sizeDelta = {0, 0};
    rt.anchoredPosition = {offsetX, 0};
    return rt;
}

// A shade that darkens the top of the field under the HUD, fading out downwards: a planet
// falling through never makes the score or the buttons unreadable.
void BuildTopShade(GameObject* hud, float height) {
    RectTransform& shade = UiFactory::Element("TopShade", hud);
    shade.anchorMin = {0, 1};
    shade.anchorMax = {1, 1};
    shade.pivot = {0.5f, 1};
    shade.sizeDelta = {0, height};
    constexpr int kBands = 12;
    for (int i = 0; i < kBands; ++i) {
        const float fade = 1 - static_cast<float>(i) / kBands;
        Image& band = UiFactory::CreateImage("Band", &shade.gameObject(), "",
                                             Color::Hex(0x05061A, 0.62f * fade * fade));
        band.raycastTarget = false;
        RectTransform& b = RectTransform::Of(band);
        b.anchorMin = {0, 1};
        b.anchorMax = {1, 1};
        b.pivot = {0.5f, 1};
        b.sizeDelta = {0, height / kBands + 1};
        b.anchoredPosition = {0, -height * i / kBands};
    }
}

void BuildTopBar(RoundHud& ui, GameObject* hud) {
    BuildTopShade(hud, 420);
    Text& score = Label("ScoreText", hud, "0", 120, Color::white(), TextAnchor::MiddleCenter);
    score.shadowOffset = {0, -6};
    score.outline = true;
    score.outlineColor = Color::Hex(0x05061A, 0.7f);
    RectTransform::Of(score).anchorMin = RectTransform::Of(score).anchorMax = {0.5f, 1};
    RectTransform::Of(score).pivot = {0.5f, 1};
    RectTransform::Of(score).sizeDelta = {520, 150};
    RectTransform::Of(score).anchoredPosition = {0, -70};
    ui.Counters->ScoreText = &score;

    // Endless: the best score at the top left.
    RectTransform& best = UiFactory::Element("BestScoreGameObject", hud);
    best.PlaceTopLeft(64, 58, 360, 120);  // clear of the neon wall, in line with the mission plate
    Image& trophy = UiFactory::CreateImage("Trophy", &best.gameObject(), "Icon/Trophy");
    trophy.raycastTarget = false;
    RectTransform::Of(trophy).PlaceTopLeft(0, 8, 100, 100);
    Text& bestLabel = Label("BestLabel", &best.gameObject(), "BEST", 30, kSoftInk, TextAnchor::MiddleLeft);
    RectTransform::Of(bestLabel).PlaceTopLeft(110, 6, 240, 44);
    Text& bestValue = Label("BestScoreText", &best.gameObject(), "0", 54, kGold, TextAnchor::MiddleLeft);
    RectTransform::Of(bestValue).PlaceTopLeft(110, 46, 240, 66);
    ui.BestScoreGameObject = &best.gameObject();
    ui.BestScoreText = &bestValue;

    Button& pause = UiFactory::CreateIconButton("PuaseButton", hud, "Icon/Pause", "ButtonRound", {140, 140});
    PlaceTopRight(RectTransform::Of(pause), 36, 50, 140, 140);
    pause.interactable = false;
    ui.PuaseButton = &pause;

    Button& control =
        UiFactory::CreateIconButton("TouchSlideButton", hud, "Icon/Touch", "ButtonRound", {120, 120});
    PlaceTopRight(RectTransform::Of(control), 46, 206, 120, 120);
    ui.TouchSlideButton = &control;
    if (Transform* icon = control.transform().Find("Icon"))
        ui.IconTouch = icon->gameObject().GetComponent<Image>();
    ui.TouchSprite = Sprites::Get("Icon/Touch");
    ui.SlideSprite = Sprites::Get("Icon/Slide");
}

void BuildMissionPanel(RoundHud& ui, GameObject* hud) {
    RectTransform& group = UiFactory::Element("StartCountContener", hud);
    group.Stretch();
    GameObject* g = &group.gameObject();

    // The world and level sit on a plate clear of the neon wall, so a trap or a planet passing
    // underneath never makes them unreadable.
    Image& plate = UiFactory::CreateImage("WorldPlate", g, "PanelDark");
    plate.raycastTarget = false;
    plate.color.a = 0.85f;
    RectTransform::Of(plate).PlaceTopLeft(64, 48, 330, 150);
    Text& world = Label("WorldText", g, "", 40, kGold, TextAnchor::MiddleLeft);
    RectTransform::Of(world).PlaceTopLeft(88, 58, 290, 56);
    world.bestFit = true;
    world.maxSize = 40;
    world.minSize = 22;
    Text& level = Label("LevelText", g, "", 56, Color::white(), TextAnchor::MiddleLeft);
    RectTransform::Of(level).PlaceTopLeft(88, 112, 290, 76);
    ui.WorldText = &world;
    ui.LevelText = &level;

    Slider& progress = UiFactory::CreateSlider("SliderDistance", g, {640, 56});
    RectTransform& prt = RectTransform::Of(progress);
    prt.anchorMin = prt.anchorMax = {0.5f, 1};
    prt.pivot = {0.5f, 1};
    prt.anchoredPosition = {-60, -236};
    progress.interactable = false;
    progress.disabledColor = Color::white();
    if (Transform* handle = progress.transform().Find("Handle Slide Area/Handle")) {
        if (auto* image = handle->gameObject().GetComponent<Image>()) image->SetSprite("Icon/StarFilled");
    }
    ui.SliderDistance = &progress;
    Image& flag = UiFactory::CreateImage("FinishFlag", g, "Icon/Trophy");
    flag.raycastTarget = false;
    RectTransform::Of(flag).anchorMin = RectTransform::Of(flag).anchorMax = {0.5f, 1};
    RectTransform::Of(flag).pivot = {0, 1};
    RectTransform::Of(flag).sizeDelta = {76, 76};
    RectTransform::Of(flag).anchoredPosition = {270, -226};

    RectTransform& stars = UiFactory::Element("StarCount", g);
    stars.anchorMin = stars.anchorMax = {0.5f, 1};
    stars.pivot = {0.5f, 1};
    stars.sizeDelta = {240, 90};
    stars.anchoredPosition = {0, -308};
    Image& icon = UiFactory::CreateImage("StarIcon", &stars.gameObject(), "Icon/StarFilled");
    icon.raycastTarget = false;
    RectTransform::Of(icon).PlaceTopLeft(30, 0, 90, 90);
    Text& count = Label("StarValue", &stars.gameObject(), "0", 64, kGold, TextAnchor::MiddleLeft);
    RectTransform::Of(count).PlaceTopLeft(130, 0, 110, 90);
    ui.Counters->StarValue = &count;
    ui.StartCountContener = g;
}

void BuildHealth(RoundHud& ui, GameObject* hud) {
    RectTransform& container = UiFactory::Element("ContainerHealth", hud);
    container.PlaceTopLeft(40, 330, 330, 100);
    for (int i = 0; i < 3; ++i) {
        Image& heart =
            UiFactory::CreateImage("Health" + std::to_string(i + 1), &container.gameObject(), "Icon/Heart");
        heart.raycastTarget = false;
        RectTransform::Of(heart).PlaceTopLeft(i * 105.0f, 0, 96, 96);
        ui.ListHealth.emplace_back(heart.gameObject());
    }
    ui.ContainerHealth = &container.gameObject();
}

void BuildCrashMenu(IngameManagers& round, RoundHud& ui, GameObject* hud) {
    Image& dim = UiFactory::CreateImage("CrashMenu", hud, "", Color::black().WithAlpha(0.62f));
    RectTransform::Of(dim).Stretch();
    GameObject* menu = &dim.gameObject();

    Image& panel = UiFactory::CreateImage("CrashPanel", menu, "PanelDark");
    RectTransform& p = RectTransform::Of(panel);
    // Its top edge where it always was (the buttons stay clear of where rounds are tapped).
    p.sizeDelta = {860, 1180};
    p.anchoredPosition = {0, -30};
    GameObject* box = &panel.gameObject();

    CrashMenuTitle& look = menu->AddComponent<CrashMenuTitle>();
    look.round = &round;
    Text& title = Label("CrashTitle", box, "CRASHED!", 86, Color::white(), TextAnchor::MiddleCenter);
    RectTransform::Of(title).PlaceTopLeft(40, 60, 780, 120);
    look.title = &title;
    Text& label = Label("ScoreLabel", box, "SCORE", 44, kSoftInk, TextAnchor::MiddleCenter);
    RectTransform::Of(label).PlaceTopLeft(40, 205, 780, 60);
    look.scoreLabel = &label;
    Text& value = Label("ScoreValueAfterCrash", box, "0", 150, kGold, TextAnchor::MiddleCenter);
    RectTransform::Of(value).PlaceTopLeft(40, 265, 780, 180);
    ui.Counters->ScoreValueAfterCrash = &value;
    // What the backend said of a ranked round; empty otherwise.
    Text& ranked = Label("RankedText", box, "", 36, kSoftInk, TextAnchor::MiddleCenter);
    RectTransform::Of(ranked).PlaceTopLeft(40, 440, 780, 56);

    Button& proceed =
        widgets::WideButton("btnContenue", box, "CONTINUE", "ButtonGreen", "Icon/Video", 480, 600, 150);
    proceed.armDelay = widgets::kVideoArmSeconds;
    ui.btnContenue = &proceed;
    look.continueButton = &proceed.gameObject();
    // What the offer is and, when the button is greyed, why.
    Text& note = Label("ContinueNote", box, "", 34, kSoftInk, TextAnchor::MiddleCenter);
    RectTransform::Of(note).PlaceTopLeft(30, 638, 800, 56);
    look.note = &note;

    // A tap meant for the star just before the crash must not throw the run away either.
    auto button = [box](const char* name, const char* text, const char* face, float y) -> Button& {
        Button& b = UiFactory::CreateButton(name, box, text, face, {600, 150});
        RectTransform::Of(b).PlaceTopLeft(130, y, 600, 150);
        b.armDelay = widgets::kVideoArmSeconds;
        return b;
    };
    ui.btnTryAgin = &button("btnTryAgin", "TRY AGAIN", "Button", 720);
    ui.btnBack = &button("btnBack", "MENU", "ButtonRed", 900);
    Text& comfort = Label("ComfortText", box, "", 30, kSoftInk, TextAnchor::MiddleCenter);
    RectTransform::Of(comfort).PlaceTopLeft(30, 1066, 800, 84);
    comfort.gameObject().AddComponent<ComfortNote>();
    ui.CrashMenu = menu;
    menu->SetActive(false);
}

void BuildPlayField(RoundStage& stage, GenerateTrap& spawner, GameObject* root) {
    RectTransform& markers = UiFactory::Element("Markers", root);
    markers.Stretch();
    GameObject* m = &markers.gameObject();
    stage.PosLeftWall = &Marker("PosLeftWall", m, 0, 60);
    stage.PosRightWall = &Marker("PosRightWall", m, 1, -60);
    const float first[] = {0.14f, 0.28f, 0.42f, 0.58f, 0.72f, 0.86f};
    const float second[] = {0.10f, 0.23f, 0.365f, 0.5f, 0.635f, 0.77f, 0.90f};
    for (float x : first) spawner.iniPosition1.emplace_back(Marker("iniPosition1", m, x, 0));
    for (float x : second) spawner.iniPosition2.emplace_back(Marker("iniPosition2", m, x, 0));
    root->AddComponent<StaticMarkers>().group = m;
}

// Outside the play column (a landscape window): the field's sides are shaded and edged with a
// line of light, so the eye stays on the column. Of no width on a phone.
void BuildSides(GameObject* root) {
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        Image& shade =
            UiFactory::CreateImage(left ? "SideLeft" : "SideRight", root, "", Color::Hex(0x05061A, 0.82f));
        shade.raycastTarget = false;
        RectTransform& rt = RectTransform::Of(shade);
        rt.anchorMin = {left ? 0.0f : 0.5f, 0};
        rt.anchorMax = {left ? 0.5f : 1.0f, 1};
        rt.pivot = {left ? 0.0f : 1.0f, 0.5f};
        rt.sizeDelta = {-Canvas::kReferenceResolution.x / 2, 0};
        rt.anchoredPosition = {0, 0};
        Image& edge = UiFactory::CreateImage("Edge", &shade.gameObject(), "", kGold.WithAlpha(0.35f));
        edge.raycastTarget = false;
        RectTransform& e = RectTransform::Of(edge);
        e.anchorMin = {left ? 1.0f : 0.0f, 0};
        e.anchorMax = {left ? 1.0f : 0.0f, 1};
        e.pivot = {left ? 1.0f : 0.0f, 0.5f};
        e.sizeDelta = {4, 0};
    }
}

void BuildTutorialSeats(RoundHud& ui, GameObject* hud) {
    // Seats for the first-play tutorial's screens, which fill them; empty and hidden until then.
    RectTransform& choice = UiFactory::Element("Tutorial", hud);
    choice.Stretch();
    choice.gameObject().SetActive(false);
    RectTransform& hints = UiFactory::Element("TutorialUI", hud);
    hints.Stretch();
    hints.gameObject().SetActive(false);
    ui.Tutorial = &choice.gameObject();
    ui.TutorialUI = &hints.gameObject();
}

}  // namespace

GameObject& InGameHud::Build(IngameManagers& round, GenerateTrap& spawner, FlashingScript& flash) {
    Canvas& canvas = UiFactory::CreateCanvas("Canvas", 0);
    GameObject& root = canvas.gameObject();
    root.SetActive(false);
    auto& counters = root.AddComponent<HudCounters>();
    counters.Listen(round.State);
    auto& hud = root.AddComponent<RoundHud>();
    hud.Counters = &counters;
    hud.Listen(round.State);
    round.Hud = &hud;

    // The lens of the crash flash: first on the canvas, so it lies over the play field and under
    // every panel (the crash menu comes up while it still shines).
    Image& lens = UiFactory::CreateImage("LensTransform", &root, "Glow", Color::white().WithAlpha(0.95f));
    lens.raycastTarget = false;
    RectTransform::Of(lens).sizeDelta = {64, 64};
    lens.transform().localScale = {0, 0, 0};
    flash.LensTransform = &RectTransform::Of(lens);

    // The portrait column of the play field: the whole canvas on a phone, a centred strip of
    // the reference width on a wider screen, whose sides are dressed.
    RectTransform& column = UiFactory::Element("PlayColumn", &root);
    column.anchorMin = {0.5f, 0};
    column.anchorMax = {0.5f, 1};
    column.pivot = {0.5f, 0.5f};
    column.sizeDelta = {Canvas::kReferenceResolution.x, 0};
    BuildSides(&root);

    RectTransform& main = UiFactory::Element("MainUI", &column.gameObject());
    main.Stretch();
    hud.MainUI = &main.gameObject();
    GameObject* field = &main.gameObject();
    // In the column, not the HUD: the walls measure the markers even while the HUD is hidden.
    BuildPlayField(*round.Stage, spawner, &column.gameObject());
    BuildTopBar(hud, field);
    BuildMissionPanel(hud, field);
    BuildHealth(hud, field);
    BuildCrashMenu(round, hud, &root);
    spawner.CrashMenu = hud.CrashMenu;
    Text& countdown = Label("Countdown", &root, "3", 320, kGold, TextAnchor::MiddleCenter);
    countdown.shadowOffset = {0, -10};
    RectTransform::Of(countdown).sizeDelta = {600, 420};
    countdown.gameObject().SetActive(false);
    hud.CountdownText = &countdown;
    BuildTutorialSeats(hud, &root);
    TutorialRoundWatch& watch = TutorialScreens::Build(round, root);
    watch.TapToPlay = &InGameEffects::Build(round, root);

    return root;
}

}  // namespace nuxa
