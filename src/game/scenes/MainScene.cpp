/*
 * Builds the whole menu scene in code. Build makes sure the engine systems and the game manager
 * exist, creates one sleeping canvas with MainUIScript on it, and lets a builder per screen hang
 * its objects below. The builders write the widgets they make into the fields of the screen
 * scripts, and the scripts into the fields of the menu, which is how the screens find each other.
 * Button callbacks set up here hold a Ref to their script and test it before use. BuildDialogs
 * relies on the settings screen being built first, and the canvas is woken last.
 */
#include "game/scenes/MainScene.h"

#include <string>

#include "engine/app/App.h"
#include "engine/app/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/render/Sprites.h"
#include "engine/render/art/TrapArt.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/app/AutoPlayer.h"
#include "game/app/DirectStart.h"
#include "game/core/DeploymentSettings.h"
#include "game/core/MessageUI.h"
#include "game/core/MetaData.h"
#include "game/core/PrivacyPolicyUI.h"
#include "game/effects/AnimationMovePlanetScript.h"
#include "game/effects/MenuEffects.h"
#include "game/menus/ItemLeaderScript.h"
#include "game/menus/DailyUIScript.h"
#include "game/menus/LeaderBoardUIScript.h"
#include "game/menus/MainUIScript.h"
#include "game/menus/MissionUIScript.h"
#include "game/menus/NameRules.h"
#include "game/menus/ScoreUIScript.h"
#include "game/menus/SettingUI.h"
#include "game/menus/StarsRateusUIScript.h"
#include "game/menus/TableOfContentUIScript.h"
#include "game/menus/UserUI.h"
#include "game/scenes/DialogButtons.h"
#include "game/scenes/GhostSettingRow.h"
#include "game/scenes/InGameScene.h"
#include "game/scenes/MenuSparkles.h"
#include "game/scenes/ScreenWidgets.h"
#include "game/tutorial/TutorialScreens.h"

namespace nuxa {
namespace {

using namespace widgets;

// A label of 420 x 50 whose top centre is at (x, y) of the parent's top left.
void PlaceTopCentre(Text& label, float x, float y) {
    // The label is 420 wide, so its left edge lies 210 before the centre: x = 250 puts it at 40.
    RectTransform::Of(label).PlaceTopLeft(x - 210, y, 420, 50);
}

// The field has the same name as its type; reading it here lets callers use the type name without
// a clash. The Ref is unset until BuildSettings has run.
Ref<SettingUI> SettingsOf(MainUIScript& menu) {
    return menu.SettingUI;
}

// Runs before the other builders, so sky, sparks and vignette are the first children of the
// canvas. Neither picture takes presses, and the menu keeps the spark object to switch it.
void BuildBackground(MainUIScript& menu, GameObject* root) {
    Image& sky = UiFactory::CreateImage("Background", root, "Background/0");
    sky.raycastTarget = false;
    RectTransform::Of(sky).Stretch();
    RectTransform& sparks = UiFactory::Element("Partical", root);
    sparks.Stretch();
    sparks.gameObject().AddComponent<MenuSparkles>();
    menu.Partical = &sparks.gameObject();
    Image& vignette = UiFactory::CreateImage("Vignette", root, "Vignette", Color::white().WithAlpha(0.6f));
    vignette.raycastTarget = false;
    RectTransform::Of(vignette).Stretch();
}

// The main panel: the game's title, the name card, the two ways to play and the sub-screens.
void BuildMainPanel(MainUIScript& menu, GameObject* root) {
    // Everything of the main panel hangs on this one element, so the menu can show or hide it all
    // through ContainerUI.
    RectTransform& panel = UiFactory::Element("ContainerUI", root);
    panel.Stretch();
    GameObject* p = &panel.gameObject();
    menu.ContainerUI = p;

    menu.CloseButton = &RoundButton("CloseButton", p, "Icon/Close", "", 440, 50, 116);
    Image& logo = Picture("Logo", p, "Logo");
    PlaceTop(RectTransform::Of(logo), 0, 90, 400, 400);
    Text& title = Label("GameTitle", p, "NUXA STAR", 132);
    PlaceTop(RectTransform::Of(title), 0, 470, 900, 160);
    title.shadowOffset = {0, -7};
    Text& tagline = Label("Tagline", p, "Flip, dodge and climb the stars", 42, kSoftInk);
    PlaceTop(RectTransform::Of(tagline), 0, 625, 900, 60);

    // The card is 920 wide and 230 high, with its top at 720. Inside, the field covers 44 to 644
    // and SAVE 660 to 884, which leaves 16 between them; both are 116 high and start at 82.
    GameObject& card = Panel("NameCard", p, "PanelDark", 720, 920, 230);
    Text& caption = Label("NameCaption", &card, "PILOT NAME", 34, kGold);
    RectTransform::Of(caption).PlaceTopLeft(56, 24, 400, 48);
    caption.alignment = TextAnchor::MiddleLeft;
    InputField& field = UiFactory::CreateInputField("UsernameField", &card, "Your name", {600, 116});
    RectTransform::Of(field).PlaceTopLeft(44, 82, 600, 116);
    // The same limit as on the name entry screen, so both ways of typing a name accept the same
    // length.
    field.characterLimit = static_cast<int>(NameRules::kLongest);
    menu.UsernameField = &field;
    // Shares the caption's line: the caption is aligned left and the notice right. A long notice
    // shrinks from 30 down to 20 to stay within its 590 units.
    Text& notice = Label("NameNotice", &card, "", 30, Color::Hex(0xFFB0B0));
    RectTransform::Of(notice).PlaceTopLeft(300, 26, 590, 48);
    notice.alignment = TextAnchor::MiddleRight;
    notice.bestFit = true;
    notice.maxSize = 30;
    notice.minSize = 20;
    // Hidden until there is something to say.
    notice.gameObject().SetActive(false);
    menu.NameNotice = &notice;
    Button& save = UiFactory::CreateButton("ChangeNameButton", &card, "SAVE", "ButtonGreen", {224, 116});
    RectTransform::Of(save).PlaceTopLeft(660, 82, 224, 116);
    menu.ChangeNameButton = &save;

    menu.Startbutton =
        &WideButton("Startbutton", p, "PLAY ENDLESS", "ButtonGreen", "Icon/Play", 990, 780, 196);
    menu.ExploreButton =
        &WideButton("ExploreButton", p, "MISSIONS", "Button", "Icon/StarFilled", 1206, 780, 176);
    // The day's run, with the time left until the next one (or why it cannot be played).
    constexpr float kDailyHeight = 166;
    Button& daily = WideButton("DailyButton", p, "DAILY RUN", "Button", "Icon/Trophy", 1400, 780, kDailyHeight);
    // The margins run left, bottom, right, top. With a height of 166 the left one is about 158,
    // which keeps the words off the icon, and the bottom one about 70, so the caption fills from 6
    // to about 96 below the button's top.
    if (Transform* label = daily.transform().Find("Text"))
        label->gameObject().GetComponent<RectTransform>()->StretchWithMargins(kDailyHeight * 0.95f, kDailyHeight * 0.42f,
                                                                              24, 6);
    // The top margin of 0.6 x 166 = 99.6 starts the countdown just under the caption, which ends
    // near 96, and the bottom margin of 33.2 leaves it a strip about 33 high.
    Text& left = Label("DailyCountdown", &daily.gameObject(), "", 32, kGold);
    RectTransform::Of(left).StretchWithMargins(kDailyHeight * 0.95f, kDailyHeight * 0.2f, 24, kDailyHeight * 0.6f);
    // The label lies on top of the button, so it must let presses through to it.
    left.raycastTarget = false;
    daily.gameObject().AddComponent<DailyEntryLabel>().Label = &left;
    menu.DailyButton = &daily;

    // Four buttons 236 apart and symmetrical about the middle: -354, -118, 118, 354. Mind the
    // field names: AdsButton holds the button players see as SCORES.
    menu.SettingButton = &RoundButton("SettingButton", p, "Icon/Settings", "SETTINGS", -354, 1596, 150);
    menu.AdsButton = &RoundButton("AdsButton", p, "Icon/StarFilled", "SCORES", -118, 1596, 150);
    menu.LeaderButton = &RoundButton("LeaderButton", p, "Icon/Trophy", "LEAGUE", 118, 1596, 150);
    menu.RateUSButton = &RoundButton("RateUSButton", p, "Icon/Heart", "RATE US", 354, 1596, 150);

    Text& version = Label("VersionText", p, "v" + Application::Version(), 30, kMuted);
    RectTransform& v = RectTransform::Of(version);
    // Anchors and pivot are all at the bottom centre, so the version stays 36 above the lower edge
    // whatever the height of the canvas.
    v.anchorMin = v.anchorMax = v.pivot = {0.5f, 0};
    v.sizeDelta = {600, 44};
    v.anchoredPosition = {0, 36};
}

// One "-"/"+" step button of the volume row.
Button& StepButton(const std::string& name, GameObject* parent, const std::string& sign, float x, float y) {
    // Used by both the volume and the speed rows, which place their buttons in the same two
    // columns, 60 and 770.
    Button& button = UiFactory::CreateButton(name, parent, sign, "ButtonRound", {110, 110});
    RectTransform::Of(button).PlaceTopLeft(x, y, 110, 110);
    if (Transform* label = button.transform().Find("Text")) {
        Text* text = label->gameObject().GetComponent<Text>();
        // A single sign needs no fitting, so the size is fixed at 72 and best fit turned off;
        // otherwise the sign could be resized to its box.
        text->fontSize = text->maxSize = 72;
        text->bestFit = false;
    }
    return button;
}

// The demonstration stops when the settings close and would otherwise stand still for up to a
// whole repetition when they open again: it starts over each time the screen is shown.
class ReplayOnShow : public Component {
public:
    // Set right after the component is added; while it is unset, OnEnable does nothing but note
    // the showing.
    Ref<AnimationMovePlanetScript> demo;

    // The first showing only sets the flag and leaves the demonstration as it is. From the second
    // one on, Anim() starts it over.
    void OnEnable() override {
        if (shownBefore && demo) demo->Anim();
        shownBefore = true;
    }

private:
    bool shownBefore = false;
};

// The two control types, each as a small looping demonstration with its gesture under it; a
// card is the choice of that control, and the one in use is framed and marked.
void BuildControlDemonstrations(SettingUI& settings, GameObject& box, float top) {
    // Positions are relative to `top`, so the whole block moves with one argument. The section is
    // stretched over its parent, which keeps x and y in the coordinates of the settings box.
    RectTransform& section = UiFactory::Element("ControlsPanel", &box);
    section.Stretch();
    GameObject* c = &section.gameObject();
    Text& heading = Label("ControlsLabel", c, "Controls", 52);
    heading.alignment = TextAnchor::MiddleLeft;
    RectTransform::Of(heading).PlaceTopLeft(70, top, 400, 80);
    Text& how = Label("ControlsNote", c, "Tap one to play with it", 30, kMuted);
    how.alignment = TextAnchor::MiddleRight;
    RectTransform::Of(how).PlaceTopLeft(330, top + 15, 540, 50);
    // The demonstration is laid out 400 x 620 and shrunk to 248 x 384.4. Both the seat's size and
    // its offset use this factor, so the picture stays centred on its card.
    constexpr float kScale = 0.62f;
    // x is the centre of a card. At 380 wide the cards cover 60 to 440 and 500 to 880, so in a box
    // of 940 the two margins and the gap between are all 60.
    const struct {
        bool touch;
        float x;
        const char* name;
        const char* gesture;
    } kinds[] = {{false, 250, "SLIDE", "Swipe left or right"}, {true, 690, "TOUCH", "Tap to change side"}};
    // The press callbacks outlive this function, so they carry a Ref by value and test it, instead
    // of capturing the `settings` parameter.
    Ref<SettingUI> self = &settings;
    for (const auto& kind : kinds) {
        // The card: a frame that takes the press, lit while this control is in use.
        Button& card =
            UiFactory::CreateButton(std::string(kind.name) + "Choice", c, "", "PanelDark", {380, 600});
        // A card reaches from top + 80 to top + 680 and frames all that follows: demonstration,
        // name, gesture and the IN USE mark.
        RectTransform::Of(card).PlaceTopLeft(kind.x - 190, top + 80, 380, 600);
        card.pressedScale = 0.97f;
        // The mark's text is a child of this frame, so switching the frame switches both. Both
        // cards leave here with the frame on; the script gets the two frames as SlideInUse and
        // TouchInUse.
        Image& lit = UiFactory::CreateImage("InUse", &card.gameObject(), "Panel", kGold.WithAlpha(0.45f));
        lit.raycastTarget = false;
        RectTransform::Of(lit).Stretch();
        Text& mark = Label("InUseText", &lit.gameObject(), "IN USE", 28, kGold);
        RectTransform::Of(mark).PlaceTopLeft(0, 548, 380, 44);
        // Copied into a local for the callback, since `kind` refers to an array that is gone once
        // this function returns.
        const bool slide = !kind.touch;
        card.onClick += [self, slide] {
            if (self) self->ChooseControl(slide);
        };
        (slide ? settings.SlideChoice : settings.TouchChoice) = &card;
        (slide ? settings.SlideInUse : settings.TouchInUse) = &lit.gameObject();

        // The seat belongs to the section and not to the card, so its place is worked out from the
        // card's centre: 250 - 124 = 126 for the left one.
        RectTransform& seat = UiFactory::Element(std::string(kind.name) + "Seat", c);
        seat.PlaceTopLeft(kind.x - 200 * kScale, top + 90, 400 * kScale, 620 * kScale);
        GameObject& demo = TutorialScreens::ControlDemonstration(seat.gameObject(), kind.touch, {0, 0});
        demo.transform().localScale = {kScale, kScale, 1};
        // If the demonstration has no AnimationMovePlanetScript, the Ref stays unset and showing
        // the screen again simply replays nothing.
        demo.AddComponent<ReplayOnShow>().demo = demo.GetComponent<AnimationMovePlanetScript>();
        Text& name = Label(std::string(kind.name) + "Name", c, kind.name, 40, kGold);
        // The shrunk demonstration ends near top + 474, so the name at 486 and the gesture at 534
        // come below it, still above the IN USE mark at 628.
        PlaceTopCentre(name, kind.x, top + 486);
        Text& gesture = Label(std::string(kind.name) + "Gesture", c, kind.gesture, 30, kSoftInk);
        PlaceTopCentre(gesture, kind.x, top + 534);
    }
}

// A row of the comfort section: its name, a line under it and a switch at the right.
Toggle& ComfortSwitch(const std::string& name, GameObject* parent, const std::string& label,
                      const std::string& note, float y) {
    // `y` is the top of the row. The switch starts 10 higher but is 20 taller than the heading, so
    // both are centred on y + 40. The note ends at y + 130, which sets the least distance between
    // rows.
    Text& heading = Label(name + "Label", parent, label, 46);
    heading.alignment = TextAnchor::MiddleLeft;
    RectTransform::Of(heading).PlaceTopLeft(70, y, 580, 80);
    Text& under = Label(name + "Note", parent, note, 30, kMuted);
    under.alignment = TextAnchor::MiddleLeft;
    RectTransform::Of(under).PlaceTopLeft(70, y + 80, 800, 50);
    Toggle& toggle = UiFactory::CreateToggle(name, parent, "", {190, 100});
    RectTransform::Of(toggle).PlaceTopLeft(680, y - 10, 190, 100);
    return toggle;
}

// Game speed, reduced motion, shape coding and large touch targets.
void BuildComfort(SettingUI& settings, GameObject& box) {
    // Built over the whole settings box, like the general section, so the two can take turns in
    // the same place. The setting scripts get each control through a field, and each control calls
    // back into SettingUI.
    RectTransform& section = UiFactory::Element("ComfortSection", &box);
    section.Stretch();
    GameObject* c = &section.gameObject();
    settings.ComfortSection = c;
    Ref<SettingUI> self = &settings;

    Text& speedLabel = Label("GameSpeedLabel", c, "Game speed", 46);
    speedLabel.alignment = TextAnchor::MiddleLeft;
    RectTransform::Of(speedLabel).PlaceTopLeft(70, 290, 600, 80);
    Button& slower = StepButton("SpeedSlower", c, "-", 60, 390);
    // The argument of ChangeSpeed is the direction: true for slower, false for faster.
    slower.onClick += [self] {
        if (self) self->ChangeSpeed(true);
    };
    Button& faster = StepButton("SpeedFaster", c, "+", 770, 390);
    faster.onClick += [self] {
        if (self) self->ChangeSpeed(false);
    };
    settings.SpeedSlower = &slower;
    settings.SpeedFaster = &faster;
    // Sits between the step buttons, from 190 to 750, which leaves 20 on either side. The 100% is
    // just the text it starts with.
    Text& speed = Label("GameSpeedText", c, "100%", 84, kGold);
    RectTransform::Of(speed).PlaceTopLeft(190, 385, 560, 120);
    settings.GameSpeedText = &speed;
    Text& speedNote = Label("GameSpeedNote", c, "", 30, kMuted);
    RectTransform::Of(speedNote).PlaceTopLeft(70, 520, 800, 50);
    settings.GameSpeedNote = &speedNote;

    // One row of data per switch. `field` names the SettingUI member that will hold the toggle and
    // `apply` the method its change calls, so a new switch needs only a new row.
    struct Row {
        const char* name;
        const char* label;
        const char* note;
        Ref<Toggle> SettingUI::*field;
        void (SettingUI::*apply)(bool);
    };
    const Row rows[] = {
        {"ReducedMotion", "Reduced motion", "No flashes, calmer effects, shorter animations",
         &SettingUI::ReducedMotionToggle, &SettingUI::SetReducedMotion},
        {"ShapeCoding", "Shape coding", "Each kind of trap wears a mark of its own shape",
         &SettingUI::ShapeCodingToggle, &SettingUI::SetShapeCoding},
        {"LargeTargets", "Large touch targets", "Buttons take taps over a wider area",
         &SettingUI::LargeTargetsToggle, &SettingUI::SetLargeTargets},
    };
    float y = 650;
    for (const Row& row : rows) {
        Toggle& toggle = ComfortSwitch(row.name, c, row.label, row.note, y);
        // Copied out because the callback runs long after the `rows` array has gone.
        auto apply = row.apply;
        // `apply` is a pointer to a member function, so it is called on the object behind the Ref,
        // with the switch's new value.
        toggle.onValueChanged += [self, apply](bool on) {
            if (self) ((*self).*apply)(on);
        };
        // Writes the toggle into the member this row names, for instance ReducedMotionToggle for
        // the first.
        settings.*row.field = &toggle;
        // The rows start at 650, 860 and 1070, and y is left at 1280, from which the marks below
        // are placed. A fourth row would push them down by 210.
        y += 210;
    }

    // The marks shape coding puts on the traps, beside the friendly star they never look like.
    Text& marksLabel = Label("ShapeMarksLabel", c, "Trap marks", 30, kSoftInk);
    marksLabel.alignment = TextAnchor::MiddleLeft;
    RectTransform::Of(marksLabel).PlaceTopLeft(70, y + 10, 400, 50);
    // Mark names count from 1, so the loop includes kTrapMarks itself. Marks are 110 wide in steps
    // of 118: the sixth ends at 760, short of the friendly star at 790, while a seventh, starting
    // at 768, would run into it.
    for (int kind = 1; kind <= art::kTrapMarks; ++kind) {
        Image& mark = Picture("ShapeMark" + std::to_string(kind), c, "TrapMark/" + std::to_string(kind));
        RectTransform::Of(mark).PlaceTopLeft(60 + (kind - 1) * 118.0f, y + 60, 110, 110);
    }
    Image& friendly = Picture("ShapeMarkFriendly", c, "FriendlyStar");
    RectTransform::Of(friendly).PlaceTopLeft(790, y + 60, 110, 110);
    // The screen opens with the general section, so this one starts off and waits for ShowSection.
    section.gameObject().SetActive(false);
}

// A tab of the settings screen: lit while its section shows.
Button& SectionTab(const std::string& name, GameObject* parent, const std::string& label, float x) {
    // The two tabs, at 80 and 480, are 380 wide: 20 lies between them and 80 on each side of the
    // 940 box. The caller adds the press.
    Button& tab = UiFactory::CreateButton(name, parent, label, "PanelDark", {380, 100});
    RectTransform::Of(tab).PlaceTopLeft(x, 160, 380, 100);
    return tab;
}

// Two tabs over two sections that share the same area. The sound and control parts go into the
// general section, the accessibility ones into the comfort section.
void BuildSettings(MainUIScript& menu, GameObject* root) {
    GameObject& screen = Backdrop("SettingUI", root);
    auto& settings = screen.AddComponent<SettingUI>();
    GameObject& box = Panel("Panel", &screen, "PanelDark", 110, 940, 1720);
    Heading(&box, "SETTINGS", 40);
    settings.CloseButton = &RoundButton("CloseButton", &box, "Icon/Close", "", 380, 40, 110);
    Ref<SettingUI> self = &settings;
    settings.GeneralTab = &SectionTab("GeneralTab", &box, "GENERAL", 80);
    settings.ComfortTab = &SectionTab("ComfortTab", &box, "COMFORT", 480);
    // ShowSection takes false for the general section and true for comfort.
    settings.GeneralTab->onClick += [self] {
        if (self) self->ShowSection(false);
    };
    settings.ComfortTab->onClick += [self] {
        if (self) self->ShowSection(true);
    };

    // Left active, unlike the comfort section, so it is the one seen first.
    RectTransform& general = UiFactory::Element("GeneralSection", &box);
    general.Stretch();
    GameObject* g = &general.gameObject();
    settings.GeneralSection = g;
    // Everything of the general section sits this much lower than it did before the tabs.
    constexpr float kDown = 60;

    RectTransform& sound = UiFactory::Element("SoundPanel", g);
    sound.Stretch();
    GameObject* s = &sound.gameObject();
    settings.SoundPanel = s;

    Image& speaker = Picture("SoundIcon", s, "Icon/Sound");
    RectTransform::Of(speaker).PlaceTopLeft(70, 230 + kDown, 90, 90);
    settings.SoundIcon = &speaker;
    Text& soundLabel = Label("SoundLabel", s, "Sound", 52);
    soundLabel.alignment = TextAnchor::MiddleLeft;
    RectTransform::Of(soundLabel).PlaceTopLeft(190, 230 + kDown, 400, 90);
    Toggle& toggle = UiFactory::CreateToggle("SoundChecking", s, "", {190, 100});
    // Centred on the label's line: 225 + 50 and 230 + 45 both give 275 before the shift.
    RectTransform::Of(toggle).PlaceTopLeft(680, 225 + kDown, 190, 100);
    // The new value is dropped, because SoundMute takes no argument.
    toggle.onValueChanged += [self](bool) {
        if (self) self->SoundMute();
    };
    settings.SoundChecking = &toggle;

    Text& volumeLabel = Label("VolumeLabel", s, "Volume", 52);
    volumeLabel.alignment = TextAnchor::MiddleLeft;
    RectTransform::Of(volumeLabel).PlaceTopLeft(70, 370 + kDown, 400, 80);
    // These buttons leave 170 to 770 free, and the ten bars stand in that gap.
    Button& minus = StepButton("VolumeMinus", s, "-", 60, 470 + kDown);
    minus.onClick += [self] {
        if (self) self->ValumeMinus();
    };
    Button& plus = StepButton("VolumePlus", s, "+", 770, 470 + kDown);
    plus.onClick += [self] {
        if (self) self->ValumePlus();
    };
    // Ten bars of rising height over dim seats; the lit ones are the volume steps.
    for (int i = 0; i < 10; ++i) {
        // The top is the base line minus the height, so all bars stand on 580 + 60 = 640. The
        // first is 40 high at y = 600, the tenth 112 high at y = 528; the last one starts at x =
        // 700 and ends at 740, before the plus button.
        const float h = 40 + i * 8.0f, x = 196 + i * 56.0f, y = 580 + kDown - h;
        Image& seat = UiFactory::CreateImage("StepSeat" + std::to_string(i + 1), s, "",
                                             Color::white().WithAlpha(0.12f));
        seat.raycastTarget = false;
        RectTransform::Of(seat).PlaceTopLeft(x, y, 40, h);
        // The bright mark is a child stretched over its dim seat, so hiding the mark leaves the
        // seat visible as an unlit step.
        Image& mark = UiFactory::CreateImage("Step" + std::to_string(i + 1), &seat.gameObject(), "",
                                             Color::Hex(0x5FE0FF));
        mark.raycastTarget = false;
        RectTransform::Of(mark).Stretch();
        // Only the marks are listed, lowest step first, so index 0 is the shortest bar.
        settings.ValueVolumSound.emplace_back(mark);
    }

    // The steps are the one volume control shown; they reach the mixer through this slider,
    // which keeps the stored value in decibels.
    Slider& slider = UiFactory::CreateSlider("soundslider", s, {680, 70});
    RectTransform::Of(slider).PlaceTopLeft(70, 750, 800, 70);
    // Never seen by the player, yet it must exist: SetValueSound is called from its change event.
    slider.gameObject().SetActive(false);
    // The range is set before the callback is added, so setting it up cannot call SetValueSound by
    // accident. In decibels 0 is full level, and -80 is the low end.
    slider.minValue = -80;
    slider.maxValue = 0;
    slider.wholeNumbers = true;
    slider.onValueChanged += [self](float) {
        if (self) self->SetValueSound();
    };
    settings.soundslider = &slider;

    // With top = 720 the cards end at 720 + 680 = 1400; the ghost row follows at 1410.
    BuildControlDemonstrations(settings, *g, 660 + kDown);
    // The -60 cancels the shift of the section, so this row stays at 1410. A change to kDown alone
    // would therefore move the row as well as the cards.
    GhostSettingRow::Build(*g, 1410 + kDown - 60);

    // The button covers 1500 to 1640 and the note below it 1656 to 1706, with 14 left to the box's
    // end at 1720.
    settings.WithdrowButton =
        &WideButton("WithdrowButton", g, "DELETE MY DATA", "ButtonRed", "Icon/Close", 1440 + kDown, 700, 140);
    Text& note = Label("WithdrowNote", g, "Removes progress, scores and name from this device", 30, kMuted);
    PlaceTop(RectTransform::Of(note), 0, 1596 + kDown, 840, 50);

    // Given the box and not the general section; as a child of that section it would vanish
    // whenever the general tab is left.
    BuildComfort(settings, box);

    // BuildDialogs reads this field to hand over the delete dialog, so it has to be set by then.
    menu.SettingUI = &settings;
    screen.SetActive(false);
}

// The close button is not a field of the score script. Its press is wired here, straight to the
// menu's ShowMain().
void BuildScore(MainUIScript& menu, GameObject* root) {
    GameObject& screen = Backdrop("ScoreUI", root);
    auto& score = screen.AddComponent<ScoreUIScript>();
    GameObject& box = Panel("Panel", &screen, "Panel", 420, 860, 1000);
    Heading(&box, "SCORES", 50);
    Ref<MainUIScript> owner = &menu;
    Button& close = RoundButton("CloseButton", &box, "Icon/Close", "", 350, 40, 110);
    close.onClick += [owner] {
        if (owner) owner->ShowMain();
    };
    Image& trophy = Picture("Trophy", &box, "Icon/Trophy");
    PlaceTop(RectTransform::Of(trophy), 0, 200, 220, 220);
    PlaceTop(RectTransform::Of(Label("BestCaption", &box, "BEST SCORE", 44, kSoftInk)), 0, 450, 700, 60);
    // The zeros in both score labels are only starting text; the script holds the labels to fill
    // them.
    score.BestScoreTxt = &Label("BestScoreTxt", &box, "0", 150, kGold);
    PlaceTop(RectTransform::Of(*score.BestScoreTxt), 0, 510, 760, 180);
    PlaceTop(RectTransform::Of(Label("CurrentCaption", &box, "LAST RUN", 40, kSoftInk)), 0, 730, 700, 56);
    score.CurrentScoreTxt = &Label("CurrentScoreTxt", &box, "0", 96);
    PlaceTop(RectTransform::Of(*score.CurrentScoreTxt), 0, 790, 760, 120);
    menu.ScoreUI = &score;
    screen.SetActive(false);
}

// One leaderboard row: rank, name, league value.
void DressRow(GameObject& object, ItemLeaderScript& row, const char* background) {
    // Called for fresh objects from the row prefab, which may lack a RectTransform, and for the
    // pinned row, which has one already. It is added only when missing.
    RectTransform* rt = object.GetComponent<RectTransform>();
    if (!rt) rt = &object.AddComponent<RectTransform>();
    // Sets the row's height; a caller that wants another size must assign it after this function.
    rt->sizeDelta = {0, 124};
    Image& bg = UiFactory::CreateImage("BG", &object, background);
    bg.raycastTarget = false;
    // Six units are left free above and below, so the picture is 112 high in a row of 124. With
    // the list's spacing of 4, neighbouring backgrounds are 16 apart.
    RectTransform::Of(bg).StretchWithMargins(0, 6, 0, 6);
    row.BG = &bg;
    Text& rank = Label("IdTxt", &object, "", 52, kGold);
    RectTransform::Of(rank).PlaceTopLeft(20, 12, 130, 100);
    Text& name = Label("PlayerNameTxt", &object, "", 46);
    name.alignment = TextAnchor::MiddleLeft;
    RectTransform::Of(name).PlaceTopLeft(160, 12, 520, 100);
    Text& value = Label("ValueTxt", &object, "", 48, kGold);
    value.alignment = TextAnchor::MiddleRight;
    // Anchored to the right edge and not placed from the left, so the value keeps its 40 units of
    // margin at any row width.
    RectTransform& v = RectTransform::Of(value);
    v.anchorMin = v.anchorMax = v.pivot = {1, 0.5f};
    v.sizeDelta = {240, 100};
    v.anchoredPosition = {-40, 0};
    row.IdTxt = &rank;
    row.PlayerNameTxt = &name;
    row.ValueTxt = &value;
}

// The screen has two switches on top and, below them, two panels in the same place: the league
// table and the friends' note. The table holds column heads, a scrolling list, a note for an empty
// board and the player's own row pinned at the bottom.
void BuildLeaderboard(MainUIScript& menu, GameObject* root) {
    GameObject& screen = FullScreen("LeaderUI", root, "Background/0");
    auto& board = screen.AddComponent<LeaderBoardUIScript>();
    Heading(&screen, "LEAGUE", 60, 96);
    board.CloseButton = &RoundButton("CloseButton", &screen, "Icon/Back", "", -440, 50, 116);

    // A two-way switch between two labels, in the same columns on every row.
    const auto switchRow = [&screen](const char* leftName, const char* left, const char* name,
                                     const char* rightName, const char* right, float y) -> Slider& {
        // The columns cover 150 to 410, 440 to 640 and 670 to 930, which is symmetrical about x =
        // 540.
        RectTransform::Of(Label(leftName, &screen, left, 38, kSoftInk)).PlaceTopLeft(150, y, 260, 70);
        Slider& slider = UiFactory::CreateSlider(name, &screen, {200, 70});
        RectTransform::Of(slider).PlaceTopLeft(440, y, 200, 70);
        // Whole values only, so the handle cannot rest between the two labels.
        slider.wholeNumbers = true;
        RectTransform::Of(Label(rightName, &screen, right, 38, kSoftInk)).PlaceTopLeft(670, y, 260, 70);
        return slider;
    };
    // The switches stand at 220 and 310, each 70 high; the second ends at 380, 40 above the panels
    // that start at 420.
    board.FriendButton = &switchRow("GlobalLabel", "GLOBAL", "FriendButton", "FriendsLabel", "FRIENDS", 220);
    // Under it: the main league or the board of rounds below full speed.
    board.AssistedButton =
        &switchRow("MainBoardLabel", "LEAGUE", "AssistedButton", "AssistedLabel", "ASSISTED", 310);

    constexpr float kTablesTop = 420;
    // Both this panel and the friends' one use kTablesTop and the same margins, so switching
    // between them moves nothing.
    Image& tablePanel = UiFactory::CreateImage("TableBoard", &screen, "PanelDark");
    RectTransform::Of(tablePanel).StretchWithMargins(40, 60, 40, kTablesTop);
    auto& table = tablePanel.gameObject().AddComponent<TableOfContentUIScript>();
    table._Leader = TableOfContentUIScript::Leader::Gloabl;
    table.Sprite = Sprites::Get("Button");
    // Stretched along the panel's top edge and 48 narrower, so 24 is free on each side. That
    // equals the side margin of the list, so RANK and PILOT start at the same x, 20 and 160, as
    // the row fields below.
    RectTransform& columns = UiFactory::Element("Columns", &tablePanel.gameObject());
    columns.anchorMin = {0, 1};
    columns.anchorMax = {1, 1};
    columns.pivot = {0.5f, 1};
    columns.sizeDelta = {-48, 50};
    columns.anchoredPosition = {0, -20};
    const struct {
        const char* name;
        const char* text;
        TextAnchor alignment;
        float x, w;
    } heads[] = {{"Rank", "RANK", TextAnchor::MiddleCenter, 20, 130},
                 {"Pilot", "PILOT", TextAnchor::MiddleLeft, 160, 400},
                 {"Best", "BEST", TextAnchor::MiddleRight, 680, 240}};
    for (const auto& head : heads) {
        Text& label = Label(head.name, &columns.gameObject(), head.text, 30, kMuted);
        label.alignment = head.alignment;
        RectTransform::Of(label).PlaceTopLeft(head.x, 0, head.w, 50);
    }

    ScrollRect& scroll = UiFactory::CreateScrollView("Rows", &tablePanel.gameObject());
    // The bottom margin of 170 clears the pinned row, which reaches 24 + 130 = 154. The top margin
    // of 80 clears the column heads, which end at 70. Change either and the list's margin has to
    // follow.
    RectTransform::Of(scroll).StretchWithMargins(24, 170, 24, 80);
    GameObject& content = scroll.content->gameObject();
    auto& layout = content.AddComponent<VerticalLayoutGroup>();
    // The content grows with its rows, which gives the scroll view something to scroll.
    layout.fitHeightToContent = true;
    layout.spacing = 4;
    table.Conatiner = scroll.content;
    // A recipe for a row: whoever makes one gets an object with ItemLeaderScript added and its
    // fields filled by DressRow. It captures nothing, so it does not depend on this function's
    // locals.
    table._ItemLeader = Prefab{"Row", [](GameObject& object) {
                                   DressRow(object, object.AddComponent<ItemLeaderScript>(), "Panel");
                               }};

    // Left active here; the table gets it through EmptyNote and can switch it.
    RectTransform& empty = UiFactory::Element("EmptyNote", &tablePanel.gameObject());
    empty.Stretch();
    Image& trophy = Picture("Trophy", &empty.gameObject(), "Icon/Trophy");
    PlaceTop(RectTransform::Of(trophy), 0, 380, 220, 220);
    Text& emptyText = Label("Text", &empty.gameObject(), "No pilots on the board yet", 46, kSoftInk);
    PlaceTop(RectTransform::Of(emptyText), 0, 640, 900, 70);
    Text& emptyHint =
        Label("Hint", &empty.gameObject(), "Set a best score in Endless to climb it", 36, kMuted);
    PlaceTop(RectTransform::Of(emptyHint), 0, 720, 900, 56);
    table.EmptyNote = &empty.gameObject();

    // Pinned under the list: the player's own place.
    RectTransform& pinned = UiFactory::Element("CurrantPlayer", &tablePanel.gameObject());
    // Anchored along the panel's bottom edge, outside the scroll view, so it does not move with
    // the list.
    pinned.anchorMin = {0, 0};
    pinned.anchorMax = {1, 0};
    pinned.pivot = {0.5f, 0};
    pinned.anchoredPosition = {0, 24};
    auto& own = pinned.gameObject().AddComponent<ItemLeaderScript>();
    DressRow(pinned.gameObject(), own, "Panel");
    // Must come after DressRow, which sets the size to {0, 124}. The -48 gives the row the same
    // width as the list above.
    pinned.sizeDelta = {-48, 130};
    table.CurrantPlayer = &own;
    // Off until there is a place of the player's own to show.
    pinned.gameObject().SetActive(false);
    board.TableBoard = &table;

    Image& friendPanel = UiFactory::CreateImage("TableFriend", &screen, "PanelDark");
    RectTransform::Of(friendPanel).StretchWithMargins(40, 60, 40, kTablesTop);
    Image& heart = Picture("Heart", &friendPanel.gameObject(), "Icon/Heart");
    PlaceTop(RectTransform::Of(heart), 0, 300, 200, 200);
    Text& friendsNote =
        Label("Empty", &friendPanel.gameObject(), "Your friends' best runs will show here", 42, kSoftInk);
    PlaceTop(RectTransform::Of(friendsNote), 0, 540, 900, 70);
    board.TableFriend = &friendPanel.gameObject();
    // The league is the panel that is on when the screen first opens.
    friendPanel.gameObject().SetActive(false);

    menu.LeaderUI = &board;
    screen.SetActive(false);
}

// Asks for a pilot name in a dialog of its own, apart from the name card on the main panel. The
// script receives the field, the notice and the save button; only the close button is wired here.
void BuildNameEntry(MainUIScript& menu, GameObject* root) {
    GameObject& screen = Backdrop("UserUI", root);
    auto& user = screen.AddComponent<UserUI>();
    GameObject& box = Panel("Panel", &screen, "Panel", 520, 920, 820);
    Heading(&box, "YOUR NAME", 50);
    Ref<MainUIScript> owner = &menu;
    Ref<UserUI> self = &user;
    Button& close = RoundButton("CloseButton", &box, "Icon/Close", "", 380, 40, 110);
    // Closing hides this screen first and then shows the main panel. The typed name is not passed
    // on.
    close.onClick += [owner, self] {
        if (self) self->gameObject().SetActive(false);
        if (owner) owner->ShowMain();
    };
    Text& hint = Label("Hint", &box, "Other pilots see it in the league", 38, kSoftInk);
    PlaceTop(RectTransform::Of(hint), 0, 190, 820, 56);
    user.Notice = &Label("Notice", &box, "", 36, Color::Hex(0xFFB0B0));
    PlaceTop(RectTransform::Of(*user.Notice), 0, 260, 840, 56);
    user.Notice->gameObject().SetActive(false);
    // The minimum in the placeholder is plain wording, not taken from a constant, while the upper
    // limit comes from NameRules.
    InputField& field = UiFactory::CreateInputField("Username", &box, "At least 3 characters", {760, 130});
    PlaceTop(RectTransform::Of(field), 0, 340, 760, 130);
    field.characterLimit = static_cast<int>(NameRules::kLongest);
    user.Username = &field;
    user.SaveButton = &WideButton("SaveButton", &box, "SAVE NAME", "ButtonGreen", "Icon/Next", 540, 620, 160);
    menu.UserUI = &user;
    screen.SetActive(false);
}

// The panel has no close button, only the link and the accept button, and its backdrop is darker
// than usual at 0.9.
void BuildPrivacy(MainUIScript& menu, GameObject* root) {
    GameObject& screen = Backdrop("PrivacyUI", root, Color::Hex(0x05061A, 0.9f));
    auto& privacy = screen.AddComponent<PrivacyPolicyUI>();
    GameObject& box = Panel("Panel", &screen, "PanelDark", 380, 920, 1130);
    Heading(&box, "PRIVACY", 50);
    Image& shield = Picture("Logo", &box, "Logo");
    PlaceTop(RectTransform::Of(shield), 0, 190, 220, 220);
    Text& body = UiFactory::CreateText(
        "Body", &box,
        "Nuxa Star keeps your progress, scores and pilot name with your game account, so they are safe "
        "and show in the league. Read how we handle your data, then accept to carry on.",
        42);
    body.color = kSoftInk;
    body.alignment = TextAnchor::MiddleCenter;
    PlaceTop(RectTransform::Of(body), 0, 440, 800, 300);
    privacy.Link = &WideButton("Link", &box, "READ THE POLICY", "Button", nullptr, 790, 620, 120);
    privacy.PrivacyBtn = &WideButton("PrivacyBtn", &box, "ACCEPT", "ButtonGreen", nullptr, 930, 620, 140);
    // The address comes from the deployment settings and is read when the scene is built.
    privacy.URL = DeploymentSettings::Current().online.privacyPolicyUrl;
    menu.PrivacyUI = &privacy;
    screen.SetActive(false);
}

// A message dialog: message, Ok and Cancel; `extra` is room above the buttons for more.
MessageUI& Dialog(const std::string& name, GameObject* root, float extra = 0) {
    // Shared by the plain message, the rating and the delete dialogs. Each comes back hidden, and
    // the caller may then change its words, colours or content.
    GameObject& screen = Backdrop(name, root);
    auto& dialog = screen.AddComponent<MessageUI>();
    const float height = 700 + extra;
    // Centred on a height of 1920 and raised by 60: a plain dialog of 700 starts at 550, and one
    // with 180 extra, 880 high, at 460.
    GameObject& box = Panel("Panel", &screen, "Panel", (1920 - height) / 2 - 60, 900, height);
    Text& message = UiFactory::CreateText("TextMessge", &box, "", 48);
    message.alignment = TextAnchor::MiddleCenter;
    message.shadow = true;
    // Messages differ in length, so the text shrinks from 50 down to 30 to stay in its 380 units
    // of height.
    message.bestFit = true;
    message.maxSize = 50;
    message.minSize = 30;
    PlaceTop(RectTransform::Of(message), 0, 70, 800, 380);
    Button& ok = UiFactory::CreateButton("ButtonOk", &box, "Ok", "ButtonGreen", {370, 140});
    // Cancel covers 60 to 430 and Ok 470 to 840 in the 900 wide box. Adding `extra` to y keeps the
    // buttons 60 above the bottom edge in every dialog.
    RectTransform::Of(ok).PlaceTopLeft(470, 500 + extra, 370, 140);
    Button& cancel = UiFactory::CreateButton("ButtonCancle", &box, "Cancel", "ButtonRed", {370, 140});
    RectTransform::Of(cancel).PlaceTopLeft(60, 500 + extra, 370, 140);
    dialog.ButtonOk = &ok;
    dialog.ButtonCancle = &cancel;
    // Gives the row two places for Ok: 470 next to Cancel, or (900 - 370) / 2 = 265, the middle of
    // the box, when it stands alone.
    auto& row = box.AddComponent<DialogButtons>();
    row.ok = &RectTransform::Of(ok);
    row.cancel = &cancel.gameObject();
    row.besideX = 470;
    row.aloneX = (900 - 370) / 2.0f;
    // Yields null when a button has no child called Text, which is why BuildDialogs tests the
    // captions before it writes to them.
    auto caption = [](Button& b) -> Text* {
        Transform* t = b.transform().Find("Text");
        return t ? t->gameObject().GetComponent<Text>() : nullptr;
    };
    dialog.TextMessge = &message;
    dialog.TextOkButon = caption(ok);
    dialog.TextCancleButton = caption(cancel);
    screen.SetActive(false);
    return dialog;
}

void BuildRatingRow(GameObject& dialog) {
    // Looks for the name Dialog gives its box; if either name changes alone, the rating dialog
    // gets no stars.
    Transform* panel = dialog.transform().Find("Panel");
    if (!panel) return;
    RectTransform& row = UiFactory::Element("StarsRateus", &panel->gameObject());
    // Fits the 180 of extra room: the message ends at 450, the stars cover 460 to 610, and the
    // buttons start at 680.
    PlaceTop(row, 0, 460, 800, 150);
    auto& stars = row.gameObject().AddComponent<StarsRateusUIScript>();
    stars.GoldStar = Sprites::Get("Icon/StarFilled");
    stars.BlackStar = Sprites::Get("Icon/StarEmpty");
    // Steps of 160 with stars of 140 leave 20 between them; the first starts at 10 and the fifth
    // ends at 790 in a row of 800.
    for (int i = 0; i < 5; ++i) {
        Button& button = UiFactory::CreateIconButton("Star" + std::to_string(i + 1), &row.gameObject(),
                                                     "Icon/StarFilled", "", {140, 140});
        // The button's own picture is made clear, not removed, so only the icon on top of it is
        // visible.
        button.GetComponent<Image>()->color = Color::clear();
        RectTransform::Of(button).PlaceTopLeft(i * 160.0f + 10, 5, 140, 140);
        Transform* icon = button.transform().Find("Icon");
        // Images and buttons are added in the same order, so an index means the same star in both
        // lists as long as each button has its icon.
        if (Image* image = icon ? icon->gameObject().GetComponent<Image>() : nullptr)
            stars.StarsImage.emplace_back(image);
        stars.StarsButton.emplace_back(button);
    }
}

// Has to run after BuildSettings, since the last step hands the delete dialog to the settings
// screen.
void BuildDialogs(MainUIScript& menu, GameObject* root) {
    menu.MessageBox = &Dialog("MessageBox", root);
    // The 180 is the room BuildRatingRow needs between the message and the buttons.
    MessageUI& rate = Dialog("MessageBoxRateUS", root, 180);
    BuildRatingRow(rate.gameObject());
    menu.MessageBoxRateUS = &rate;
    MessageUI& withdraw = Dialog("WithdrowUI", root);
    if (withdraw.TextMessge)
        withdraw.TextMessge->text =
            "Delete all your data?\nProgress, scores and name\nleave this device for good.";
    if (withdraw.TextOkButon) withdraw.TextOkButon->text = "Delete";
    if (withdraw.TextCancleButton) withdraw.TextCancleButton->text = "Keep";
    // Deleting is the red choice here; keeping is the safe one.
    if (withdraw.ButtonOk) withdraw.ButtonOk->GetComponent<Image>()->SetSprite("ButtonRed");
    if (withdraw.ButtonCancle) withdraw.ButtonCancle->GetComponent<Image>()->SetSprite("Button");
    menu.WithdrowUI = &withdraw;
    // The Ref is tested first: without a settings screen the dialog still exists, but nothing is
    // connected to it.
    if (SettingUI* settings = SettingsOf(menu).Get()) settings->MessageWithDrowUI = &withdraw;
}

}  // namespace

// DressRow lives in the unnamed namespace and cannot be called from other sources; this gives them
// the same look for their rows.
void MainScene::DressLeaderRow(GameObject& object, ItemLeaderScript& row, const char* background) {
    DressRow(object, row, background);
}

// Only stores the function under the scene's name; nothing is built at this point.
void MainScene::Register(SceneManager& scenes) {
    scenes.Register(MetaData::ConstVariable::Scenes::MainScene, &MainScene::Build);
}

// First come the things the menu depends on, then the sleeping canvas, then the screens, then the
// wake-up. Keep that order: a script woken earlier would find its fields still unset.
void MainScene::Build(Scene& /*scene*/) {
    InGameScene::EnsureSystems(Engine::Current());
    // Started straight from the command line, the menu makes what the start-up would have.
    DirectStart::EnsureGameManager();
    // From the launch path, --autoplay plays the rounds the menu starts.
    Engine& engine = Engine::Current();
    // The system belongs to the engine and not to this scene, so the check keeps a return to the
    // menu from adding a second one.
    if (App::Options().autoplay && !engine.GetSystem<AutoPlayer>()) engine.AddSystem<AutoPlayer>();
    // A static member, set before the mission screens are built and woken.
    MissionUIScript::TesterWord = DeploymentSettings::Current().menus.testerWord;

    Canvas& canvas = UiFactory::CreateCanvas("MainCanvas");
    GameObject* root = &canvas.gameObject();
    // Asleep while it is built: the screens wake (and bind their buttons) with every field set.
    root->SetActive(false);
    // First on the canvas, so it reads the back key before the screens that close on it.
    auto& menu = root->AddComponent<MainUIScript>();
    BuildBackground(menu, root);
    BuildMainPanel(menu, root);
    // Before BuildDialogs, which needs menu.SettingUI.
    BuildSettings(menu, root);
    BuildScore(menu, root);
    BuildLeaderboard(menu, root);
    BuildDaily(menu, root);
    BuildWorldList(menu, root);
    BuildLevelList(menu, root);
    BuildNameEntry(menu, root);
    BuildPrivacy(menu, root);
    BuildDialogs(menu, root);
    // Comes after all builders, so the effects are handed a complete menu, but while it is still
    // asleep.
    MenuEffects::Build(*root);
    // Wakes the menu in one go. Screens that were switched off by their builders stay hidden until
    // the menu opens them.
    root->SetActive(true);
}

}  // namespace nuxa
