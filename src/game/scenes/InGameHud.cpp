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
#include "game/play/IngameManagers.h"
#include "game/scenes/CrashMenuTitle.h"
#include "game/scenes/StaticMarkers.h"
#include "game/tutorial/TutorialScreens.h"

namespace nuxa {
namespace {

constexpr Color kGold = Color::Hex(0xFFD45C);
constexpr Color kSoftInk = Color::Hex(0xC8CCF6);

// The same from the parent's top-right corner.
void PlaceTopRight(RectTransform& rt, float x, float y, float w, float h) {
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
    return label;
}

// An invisible point anchored at a fraction of the screen's width: a spawn column or a wall.
RectTransform& Marker(const std::string& name, GameObject* parent, float anchorX, float offsetX) {
    RectTransform& rt = UiFactory::Element(name, parent);
    rt.anchorMin = rt.anchorMax = {anchorX, 0.5f};
    rt.sizeDelta = {0, 0};
    rt.anchoredPosition = {offsetX, 0};
    return rt;
}

void BuildTopBar(IngameManagers& round, GameObject* hud) {
    Text& score = Label("ScoreText", hud, "0", 120, Color::white(), TextAnchor::MiddleCenter);
    score.shadowOffset = {0, -6};
    RectTransform::Of(score).anchorMin = RectTransform::Of(score).anchorMax = {0.5f, 1};
    RectTransform::Of(score).pivot = {0.5f, 1};
    RectTransform::Of(score).sizeDelta = {520, 150};
    RectTransform::Of(score).anchoredPosition = {0, -70};
    round.ScoreText = &score;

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
    round.BestScoreGameObject = &best.gameObject();
    round.BestScoreText = &bestValue;

    Button& pause = UiFactory::CreateIconButton("PuaseButton", hud, "Icon/Pause", "ButtonRound", {140, 140});
    PlaceTopRight(RectTransform::Of(pause), 36, 50, 140, 140);
    pause.interactable = false;
    round.PuaseButton = &pause;

    Button& control =
        UiFactory::CreateIconButton("TouchSlideButton", hud, "Icon/Touch", "ButtonRound", {120, 120});
    PlaceTopRight(RectTransform::Of(control), 46, 206, 120, 120);
    round.TouchSlideButton = &control;
    if (Transform* icon = control.transform().Find("Icon"))
        round.IconTouch = icon->gameObject().GetComponent<Image>();
    round.TouchSprite = Sprites::Get("Icon/Touch");
    round.SlideSprite = Sprites::Get("Icon/Slide");
    round.ContinueWithoutAds = Sprites::Get("Icon/Play");
}

void BuildMissionPanel(IngameManagers& round, GameObject* hud) {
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
    round.WorldText = &world;
    round.LevelText = &level;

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
    round.SliderDistance = &progress;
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
    round.StarValue = &count;
    round.StartCountContener = g;
}

void BuildHealth(IngameManagers& round, GameObject* hud) {
    RectTransform& container = UiFactory::Element("ContainerHealth", hud);
    container.PlaceTopLeft(40, 330, 330, 100);
    for (int i = 0; i < 3; ++i) {
        Image& heart =
            UiFactory::CreateImage("Health" + std::to_string(i + 1), &container.gameObject(), "Icon/Heart");
        heart.raycastTarget = false;
        RectTransform::Of(heart).PlaceTopLeft(i * 105.0f, 0, 96, 96);
        round.ListHealth.emplace_back(heart.gameObject());
    }
    round.ContainerHealth = &container.gameObject();
}

void BuildCrashMenu(IngameManagers& round, GameObject* hud) {
    Image& dim = UiFactory::CreateImage("CrashMenu", hud, "", Color::black().WithAlpha(0.62f));
    RectTransform::Of(dim).Stretch();
    GameObject* menu = &dim.gameObject();

    Image& panel = UiFactory::CreateImage("CrashPanel", menu, "PanelDark");
    RectTransform& p = RectTransform::Of(panel);
    p.sizeDelta = {860, 1040};
    p.anchoredPosition = {0, 40};
    GameObject* box = &panel.gameObject();

    Text& title = Label("CrashTitle", box, "CRASHED!", 86, Color::white(), TextAnchor::MiddleCenter);
    RectTransform::Of(title).PlaceTopLeft(40, 60, 780, 120);
    menu->AddComponent<CrashMenuTitle>().title = &title;
    Text& label = Label("ScoreLabel", box, "SCORE", 40, kSoftInk, TextAnchor::MiddleCenter);
    RectTransform::Of(label).PlaceTopLeft(40, 210, 780, 60);
    Text& value = Label("ScoreValueAfterCrash", box, "0", 150, kGold, TextAnchor::MiddleCenter);
    RectTransform::Of(value).PlaceTopLeft(40, 270, 780, 180);
    round.ScoreValueAfterCrash = &value;
    // What the backend said of a ranked round; empty otherwise.
    Text& ranked = Label("RankedText", box, "", 36, kSoftInk, TextAnchor::MiddleCenter);
    RectTransform::Of(ranked).PlaceTopLeft(40, 440, 780, 56);

    auto button = [box](const char* name, const char* text, const char* face, float y) -> Button& {
        Button& b = UiFactory::CreateButton(name, box, text, face, {600, 150});
        RectTransform::Of(b).PlaceTopLeft(130, y, 600, 150);
        return b;
    };
    Button& proceed = button("btnContenue", "CONTINUE", "ButtonGreen", 500);
    round.btnContenue = &proceed;
    menu->GetComponent<CrashMenuTitle>()->continueButton = &proceed.gameObject();
    round.btnTryAgin = &button("btnTryAgin", "TRY AGAIN", "Button", 680);
    round.btnBack = &button("btnBack", "MENU", "ButtonRed", 860);
    round.CrashMenu = menu;
    menu->SetActive(false);
}

void BuildPlayField(IngameManagers& round, GenerateTrap& spawner, GameObject* root) {
    RectTransform& markers = UiFactory::Element("Markers", root);
    markers.Stretch();
    GameObject* m = &markers.gameObject();
    round.PosLeftWall = &Marker("PosLeftWall", m, 0, 60);
    round.PosRightWall = &Marker("PosRightWall", m, 1, -60);
    const float first[] = {0.14f, 0.28f, 0.42f, 0.58f, 0.72f, 0.86f};
    const float second[] = {0.10f, 0.23f, 0.365f, 0.5f, 0.635f, 0.77f, 0.90f};
    for (float x : first) spawner.iniPosition1.emplace_back(Marker("iniPosition1", m, x, 0));
    for (float x : second) spawner.iniPosition2.emplace_back(Marker("iniPosition2", m, x, 0));
    root->AddComponent<StaticMarkers>().group = m;
}

void BuildTutorialSeats(IngameManagers& round, GameObject* hud) {
    // Seats for the first-play tutorial's screens, which fill them; empty and hidden until then.
    RectTransform& choice = UiFactory::Element("Tutorial", hud);
    choice.Stretch();
    choice.gameObject().SetActive(false);
    RectTransform& hints = UiFactory::Element("TutorialUI", hud);
    hints.Stretch();
    hints.gameObject().SetActive(false);
    round.Tutorial = &choice.gameObject();
    round.TutorialUI = &hints.gameObject();
}

}  // namespace

GameObject& InGameHud::Build(IngameManagers& round, GenerateTrap& spawner, FlashingScript& flash) {
    Canvas& canvas = UiFactory::CreateCanvas("Canvas", 0);
    GameObject& root = canvas.gameObject();
    root.SetActive(false);

    // The lens of the crash flash: first on the canvas, so it lies over the play field and under
    // every panel (the crash menu comes up while it still shines).
    Image& lens = UiFactory::CreateImage("LensTransform", &root, "Glow", Color::white().WithAlpha(0.95f));
    lens.raycastTarget = false;
    RectTransform::Of(lens).sizeDelta = {64, 64};
    lens.transform().localScale = {0, 0, 0};
    flash.LensTransform = &RectTransform::Of(lens);

    RectTransform& main = UiFactory::Element("MainUI", &root);
    main.Stretch();
    round.MainUI = &main.gameObject();
    GameObject* hud = &main.gameObject();
    // On the canvas itself: the walls measure the markers even while the HUD is hidden.
    BuildPlayField(round, spawner, &root);
    BuildTopBar(round, hud);
    BuildMissionPanel(round, hud);
    BuildHealth(round, hud);
    BuildCrashMenu(round, &root);
    BuildTutorialSeats(round, &root);
    TutorialScreens::Build(round, root);
    InGameEffects::Build(round, root);

    return root;
}

}  // namespace nuxa
