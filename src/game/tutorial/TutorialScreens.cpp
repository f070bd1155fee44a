/*
 * Builds the tutorial's screens in code and wires them to the components that run them. Build puts
 * one TutorialRoundWatch on the canvas root, then fills the seats the HUD offers: the control
 * choice, the hint overlay, the hand at the control-type button and the hand at the star counter.
 * A seat or counter that is absent skips its part. Small helpers place elements by offset from the
 * parent's centre, and several pieces are built hidden for their components to show later.
 */
#include "game/tutorial/TutorialScreens.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/GameManager.h"
#include "game/effects/AnimationFadeButtonControl.h"
#include "game/effects/AnimationMovePlanetScript.h"
#include "game/effects/AnimationStar.h"
#include "game/play/HudCounters.h"
#include "game/play/IngameManagers.h"
#include "game/play/RoundHud.h"
#include "game/tutorial/TutorialAnimationScirpt.h"
#include "game/tutorial/TutorialControlHandIngame.h"
#include "game/tutorial/TutorialInGameScript.h"
#include "game/tutorial/TutorialRoundWatch.h"
#include "game/tutorial/TutorialSliderScript.h"
#include "game/tutorial/TutorialStarHand.h"
#include "game/tutorial/TutorialTouchScirpt.h"
#include "game/tutorial/TutorialWall.h"

namespace nuxa {
namespace {

constexpr Color kGold = Color::Hex(0xFFD45C);
constexpr Color kInk = Color::Hex(0xE4E7FF);
constexpr Color kNight = Color::Hex(0x0B0E24);

// A point or picture pinned at an offset from the parent's centre (canvas units, y up).
RectTransform& At(RectTransform& rt, Vec2 offset, Vec2 size) {
    // Both anchors on one point make sizeDelta the plain size; with anchors apart it would be
    // added to the parent's span.
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.pivot = {0.5f, 0.5f};
    rt.sizeDelta = size;
    rt.anchoredPosition = offset;
    return rt;
}

// An empty element of zero size that gives animation scripts a position or a rotation to aim at.
GameObject& Point(const std::string& name, GameObject* parent, Vec2 offset) {
    return At(UiFactory::Element(name, parent), offset, {0, 0}).gameObject();
}

Image& Picture(const std::string& name, GameObject* parent, std::string_view sprite, Vec2 offset, Vec2 size,
               Color color = Color::white()) {
    Image& image = UiFactory::CreateImage(name, parent, sprite, color);
    // A decoration must not swallow touches meant for the buttons or the play behind it.
    image.raycastTarget = false;
    image.preserveAspect = true;
    At(RectTransform::Of(image), offset, size);
    return image;
}

Text& Caption(const std::string& name, GameObject* parent, const std::string& text, float size, Vec2 offset,
              Vec2 box, Color color = kInk) {
    Text& label = UiFactory::CreateText(name, parent, text, size);
    label.color = color;
    label.raycastTarget = false;
    label.shadow = true;
    label.alignment = TextAnchor::MiddleCenter;
    At(RectTransform::Of(label), offset, box);
    return label;
}

}  // namespace

// A small sky with planets that scroll down past a zig-zagging star and a hand that taps or
// swipes: the looping demonstration on each card of the control choice.
GameObject& TutorialScreens::ControlDemonstration(GameObject& parent, bool touch, Vec2 at) {
    RectTransform& holder =
        At(UiFactory::Element(touch ? "TouchDemo" : "SlideDemo", &parent), at, {400, 620});
    GameObject& card = holder.gameObject();
    RectTransform& sky = UiFactory::Element("Sky", &card);
    sky.Stretch();
    Image& backdrop = UiFactory::CreateImage("SkyBackdrop", &sky.gameObject(), "", Color::Hex(0x151A3E));
    backdrop.raycastTarget = false;
    RectTransform::Of(backdrop).Stretch();
    // Clips the 1400-unit panel to the sky; without it planets would be drawn across the rest of
    // the card.
    sky.gameObject().AddComponent<RectMask2D>();
    GameObject* s = &sky.gameObject();

    auto& demo = card.AddComponent<AnimationMovePlanetScript>();
    demo.touch = touch;
    demo.SpeedMove = 1;
    RectTransform& panel = At(UiFactory::Element("Panel", s), {0, 0}, {400, 1400});
    // The planets lie 320, 320 and 300 units apart on alternate sides; the first, at -380, and the
    // last, at 560, start outside the visible half-height of 310.
    const struct {
        Vec2 at;
        const char* art;
        float size;
    } bodies[] = {{{-120, -380}, "Trap/1/1", 110},
                  {{130, -60}, "Trap/1/2", 120},
                  {{-110, 260}, "Trap/1/3", 100},
                  {{120, 560}, "Trap/1/1", 110}};
    for (const auto& body : bodies)
        Picture("Planet", &panel.gameObject(), body.art, body.at, {body.size, body.size});
    demo.Panel = &panel.gameObject();
    // The heights fall from 380 to -420. A panel at the first puts its lowest planet at 0, the
    // middle of the sky; at the last, its highest planet has come down to 140.
    demo.StartPos = &Point("StartPos", s, {0, 380});
    demo.Step1 = &Point("Step1", s, {0, 180});
    demo.Step2 = &Point("Step2", s, {0, -80});
    demo.EndPos = &Point("EndPos", s, {0, -420});

    // Sorted by height the four points swap sides every 120 units: left at 70, right at -50, left
    // at -170, right at -290. The star is placed at LeftPos.
    demo.LeftPos = &Point("LeftPos", s, {-110, -170});
    demo.RightPos = &Point("RightPos", s, {110, -50});
    demo.LeftPos2 = &Point("LeftPos2", s, {-110, 70});
    demo.RightPos2 = &Point("RightPos2", s, {110, -290});
    demo.Player = &Picture("Player", s, "PlayerStar/1", {-110, -170}, {80, 80}).gameObject();

    if (touch) {
        demo.Spote = &Picture("Spote", s, "Glow", {0, -190}, {110, 110}, kGold.WithAlpha(0.8f)).gameObject();
        Image& hand = Picture("Touch", s, "Icon/Hand", {20, -240}, {120, 120});
        demo.Touch = &hand;
        demo.HandTouch1 = Sprites::Get("Icon/Hand");
        demo.HandTouch2 = Sprites::Get("Icon/Hand");
    } else {
        Image& hand = Picture("Hand", s, "Icon/Hand", {0, -260}, {120, 120});
        // The pivot moves to the bottom edge so that the hand turns about it; the offset of -260
        // then places that edge, not the centre.
        RectTransform::Of(hand).pivot = {0.5f, 0};
        demo.Hand = &hand.gameObject();
        // These three carry poses, not places: each stays at the centre and differs in its turn,
        // 0, -28 or 28 degrees.
        demo.HandMiddel = &Point("HandMiddel", s, {});
        demo.HandRight = &Point("HandRight", s, {});
        demo.HandRight->transform().localEulerAngles = {0, 0, -28};
        demo.HandLeft = &Point("HandLeft", s, {});
        demo.HandLeft->transform().localEulerAngles = {0, 0, 28};
        demo.SwapRight = &Picture("SwapRight", s, "Icon/Arrow", {120, -200}, {90, 90}, kGold).gameObject();
        Image& left = Picture("SwapLeft", s, "Icon/Arrow", {-120, -200}, {90, 90}, kGold);
        // One arrow picture serves both sides; half a turn makes it point the other way.
        left.transform().localEulerAngles = {0, 0, 180};
        demo.SwapLeft = &left.gameObject();
    }
    return card;
}

namespace {

// The parts stack inside the 1060-unit card without overlap: the demonstration covers y -220 to
// 400, the hint -345 to -255 and the button -500 to -360, with the card's edge at -530. The plate
// comes first so that it lies behind them.
Button& ChoiceCard(GameObject* parent, const char* name, const char* label, const char* hint, bool touch,
                   float x) {
    RectTransform& card = At(UiFactory::Element(std::string(name) + "Card", parent), {x, -40}, {470, 1060});
    Image& plate = UiFactory::CreateImage("Plate", &card.gameObject(), "Panel");
    RectTransform::Of(plate).Stretch();
    TutorialScreens::ControlDemonstration(card.gameObject(), touch, {0, 90});
    Caption("Hint", &card.gameObject(), hint, 38, {0, -300}, {430, 90});
    Button& button = UiFactory::CreateButton(name, &card.gameObject(), label, "ButtonGreen", {380, 140});
    At(RectTransform::Of(button), {0, -430}, {380, 140});
    button.gameObject().AddComponent<AnimationFadeButtonControl>();
    return button;
}

void BuildControlChoice(IngameManagers& round) {
    GameObject* seat = round.Hud->Tutorial.Get();
    if (!seat) return;
    Image& shade = UiFactory::CreateImage("ChoiceBackdrop", seat, "", kNight.WithAlpha(0.96f));
    RectTransform::Of(shade).Stretch();
    Caption("ChoiceTitle", seat, "HOW DO YOU WANT TO PLAY?", 56, {0, 720}, {1000, 110}, kGold);
    Caption("ChoiceSubtitle", seat, "Pick a control. You can switch it later in play.", 38, {0, 630},
            {980, 70});
    // Sits on the seat itself, so switching off its own object after a choice hides the whole
    // screen, backdrop included.
    auto& choice = seat->AddComponent<TutorialAnimationScirpt>();
    choice.Round = &round;
    // Card centres at -255 and 255 with a width of 470 leave a gap of 40 between the cards: the
    // left one ends at -20, the right one starts at 20.
    choice.SlideButton = &ChoiceCard(seat, "SlideButton", "SLIDE", "Swipe left or right", false, -255);
    choice.TouchButton = &ChoiceCard(seat, "TouchButton", "TOUCH", "Tap to change side", true, 255);
}

// The slide hint: a hand turning towards the side to swipe to, under an arrow.
void BuildSlideHint(TutorialInGameScript& overlay, GameObject* parent) {
    RectTransform& root = At(UiFactory::Element("SlideObject", parent), {0, -330}, {600, 500});
    GameObject* r = &root.gameObject();
    auto& slider = r->AddComponent<TutorialSliderScript>();
    Picture("Glow", r, "Glow", {0, 20}, {460, 300}, kGold.WithAlpha(0.25f));
    Image& rightArrow = Picture("RightRotate", r, "Icon/Arrow", {150, 150}, {130, 130}, kGold);
    Image& leftArrow = Picture("LeftRotate", r, "Icon/Arrow", {-150, 150}, {130, 130}, kGold);
    leftArrow.transform().localEulerAngles = {0, 0, 180};
    Caption("SwipeText", r, "SWIPE", 56, {0, 150}, {220, 80}, kGold);
    Image& hand = Picture("Hand", r, "Icon/Hand", {0, -120}, {190, 190});
    RectTransform::Of(hand).pivot = {0.5f, 0};
    slider.Hand = &hand.gameObject();
    slider.RightRotate = &rightArrow.gameObject();
    slider.LeftRotate = &leftArrow.gameObject();
    slider.MiddeleObject = &Point("MiddeleObject", r, {});
    slider.RightSlideObj = &Point("RightSlideObj", r, {});
    slider.RightSlideObj->transform().localEulerAngles = {0, 0, -35};
    slider.LeftSlideObj = &Point("LeftSlideObj", r, {});
    slider.LeftSlideObj->transform().localEulerAngles = {0, 0, 35};
    // Handed to the overlay hidden; SelectControl turns on this or the tap hint to match the
    // control.
    overlay.SlideObject = r;
    r->SetActive(false);
}

// The tap hint: a pressing hand with a spot under the finger and a label for the side.
void BuildTouchHint(TutorialInGameScript& overlay, GameObject* parent) {
    RectTransform& root = At(UiFactory::Element("TouchObject", parent), {0, -330}, {600, 500});
    GameObject* r = &root.gameObject();
    auto& touch = r->AddComponent<TutorialTouchScirpt>();
    touch.Spote = &Picture("Spote", r, "Glow", {-18, 20}, {200, 200}, kGold.WithAlpha(0.85f)).gameObject();
    Image& hand = Picture("HandTouch", r, "Icon/Hand", {0, -70}, {190, 190});
    touch.HandTouch = &hand;
    touch.Hand1 = Sprites::Get("Icon/Hand");
    touch.Hand2 = Sprites::Get("Icon/Hand");
    // On a plate of its own: the first mission's planets pass behind the hint.
    Image& plate =
        Picture("CaptionPlate", r, "PanelDark", {0, 180}, {760, 116}, Color::white().WithAlpha(0.88f));
    // The picture helper keeps a sprite's proportions; the plate has to stretch to its full 760 by
    // 116 to lie behind the captions.
    plate.preserveAspect = false;
    touch.LeftText = &Caption("LeftText", r, "TAP TO TURN LEFT", 56, {0, 180}, {700, 80}, kGold).gameObject();
    touch.RightText =
        &Caption("RightText", r, "TAP TO TURN RIGHT", 56, {0, 180}, {700, 80}, kGold).gameObject();
    // Both captions share one place, so one of them has to be off; the right one is the starting
    // state.
    touch.LeftText->SetActive(false);
    overlay.TouchObject = r;
    r->SetActive(false);
}

// Builds the hint overlay into its seat; hands the wall hint and the skip button to the watch,
// which gives them to the star.
void BuildOverlay(IngameManagers& round, GameObject& canvasRoot, TutorialRoundWatch& watch) {
    GameObject* seat = round.Hud->TutorialUI.Get();
    if (!seat) return;
    auto& overlay = seat->AddComponent<TutorialInGameScript>();
    overlay.Round = &round;
    // Invisible through its zero alpha, and built before the hints and the skip button so that
    // these lie above it. The overlay's Start switches it off.
    Image& blocker = UiFactory::CreateImage("Raycaster", seat, "", Color::black().WithAlpha(0));
    RectTransform::Of(blocker).Stretch();
    overlay.Raycaster = &blocker.gameObject();
    BuildSlideHint(overlay, seat);
    BuildTouchHint(overlay, seat);

    Button& skip = UiFactory::CreateButton("SkipButton", seat, "SKIP", "Button", {260, 110});
    RectTransform& skipRect = RectTransform::Of(skip);
    // Anchors and pivot all sit in the top right corner, so the offset is a margin of 40 from the
    // right and 60 from the top on any canvas size.
    skipRect.anchorMin = skipRect.anchorMax = skipRect.pivot = {1, 1};
    skipRect.anchoredPosition = {-40, -60};
    overlay.SkipButton = &skip.gameObject();

    // The wall hint sits beside the overlay: it shows while the overlay is hidden and the star
    // is on its way to a wall.
    RectTransform& wall = UiFactory::Element("WallObject", &canvasRoot);
    wall.Stretch();
    GameObject* w = &wall.gameObject();
    auto& hint = w->AddComponent<TutorialWall>();
    Caption("WallText", w, "CROSS THE WALL: THE VIEW FOLLOWS", 44, {0, 420}, {980, 80}, kGold);
    hint.StartPos = &Point("StartPos", w, {200, 120});
    hint.EndPos = &Point("EndPos", w, {440, 120});
    Image& pointer = Picture("Target", w, "Icon/Arrow", {200, 120}, {120, 120}, kGold);
    hint.Target = &pointer.gameObject();
    // The hand is a child of the arrow, so moving Target carries both; its -110 is measured from
    // the arrow's centre.
    hint.Hand = &Picture("Hand", &pointer.gameObject(), "Icon/Hand", {0, -110}, {150, 150});
    overlay.WallObject = w;
    w->SetActive(false);

    // The watch passes both to the star in its own Start, so they have to be set while the round
    // is built.
    watch.WallHint = w;
    watch.SkipButton = &skip.gameObject();
}

// Points at the control-type button once per installation, outside the guided mission.
void BuildControlButtonHint(IngameManagers& round) {
    if (!round.Hud->TouchSlideButton) return;
    GameObject& button = round.Hud->TouchSlideButton->gameObject();
    GameObject* hud = button.transform().parent() ? &button.transform().parent()->gameObject() : nullptr;
    if (!hud) return;
    // The hint copies the button's anchors, pivot, size and offset under the same parent, so both
    // cover the same rectangle on any canvas size. The copy is made once: moving the button later
    // would leave the hint behind.
    const RectTransform& b = RectTransform::Of(*round.Hud->TouchSlideButton);
    RectTransform& root = UiFactory::Element("TutorialControlHand", hud);
    root.anchorMin = b.anchorMin;
    root.anchorMax = b.anchorMax;
    root.pivot = b.pivot;
    root.sizeDelta = b.sizeDelta;
    root.anchoredPosition = b.anchoredPosition;
    GameObject* r = &root.gameObject();
    auto& hint = r->AddComponent<TutorialControlHandIngame>();
    Image& fader = Picture("Fader", r, "Glow", {}, {280, 280}, kGold);
    fader.gameObject().AddComponent<AnimationStar>();
    Image& target = Picture("Target", r, "Icon/Hand", {-40, -130}, {130, 130});
    target.transform().localEulerAngles = {0, 0, -15};
    hint.Fader = &fader.gameObject();
    hint.Target = &target.gameObject();
    fader.gameObject().SetActive(false);
    target.gameObject().SetActive(false);
    // Drawn under the button: the glow lies behind it.
    r->transform().SetSiblingIndex(button.transform().GetSiblingIndex());
}

// Points at the mission's star counter during the guided mission.
GameObject* BuildStarHand(IngameManagers& round) {
    // Returns null when the counter is absent; the watch tests StarHand before using it.
    if (!round.Hud->Counters || !round.Hud->Counters->StarValue) return nullptr;
    Transform* counter = round.Hud->Counters->StarValue->transform().parent();
    if (!counter) return nullptr;
    GameObject* c = &counter->gameObject();
    RectTransform& root = At(UiFactory::Element("TutorialStarHand", c), {0, 0}, {240, 90});
    GameObject* r = &root.gameObject();
    auto& hand = r->AddComponent<TutorialStarHand>();
    // The hand's path is 50 units straight up, from -150 to -100, below the counter.
    hand.StartPos = &Point("StartPos", r, {-40, -150});
    hand.EndPos = &Point("EndPos", r, {-40, -100});
    Image& target = Picture("Target", r, "Icon/Hand", {-40, -150}, {120, 120});
    hand.Target = &target.gameObject();
    target.gameObject().SetActive(false);
    // The flag is read at build time; when the mission ends later, TutorialRoundWatch hides the
    // hand.
    r->SetActive(GameManager::instance && GameManager::instance->CreateAccount);
    return r;
}

}  // namespace

TutorialRoundWatch& TutorialScreens::Build(IngameManagers& round, GameObject& canvasRoot) {
    // Made first because BuildOverlay writes the wall hint and the skip button into it.
    auto& watch = canvasRoot.AddComponent<TutorialRoundWatch>();
    watch.Round = &round;
    BuildControlChoice(round);
    BuildOverlay(round, canvasRoot, watch);
    BuildControlButtonHint(round);
    watch.StarHand = BuildStarHand(round);
    return watch;
}

}  // namespace nuxa
