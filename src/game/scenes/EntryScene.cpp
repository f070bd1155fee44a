/*
 * Assembles the start-up scene in code and hands each widget to the component that drives it.
 * Build first puts the data, backend and analytics components on one start-up object, then creates
 * the canvas and InitializerManager, whose fields BuildScreen, BuildPolicy and BuildMessage fill
 * or supply. The loading screen lives inside Container, while the consent and message panels are
 * its siblings on the canvas and begin hidden. Finally the sign-in chain's progress is connected
 * to the loading bar.
 */
#include "game/scenes/EntryScene.h"

#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/app/DirectStart.h"
#include "game/core/BeforeLoginUIScript.h"
#include "game/core/DeploymentSettings.h"
#include "game/core/GameManager.h"
#include "game/core/InitializeDataScript.h"
#include "game/core/InitializerManager.h"
#include "game/core/LogoFaderScript.h"
#include "game/core/LogoFullScript.h"
#include "game/core/MessageUI.h"
#include "game/core/PrivacyPolicyUI.h"
#include "game/online/BackendLink.h"
#include "game/online/OnSignalManager.h"
#include "game/online/SignInChain.h"
#include "game/online/ZelmoraAPILeaderBored.h"
#include "game/online/ZelmoraAPIServer.h"
#include "game/online/ZelmoraAnalyticsHelper.h"
#include "services/playfab/PlayFabClientAPI.h"

namespace nuxa {
namespace {

constexpr Color kGold = Color::Hex(0xFFD45C);
constexpr Color kSoftInk = Color::Hex(0xC8CCF6);
constexpr Color kDim = Color::Hex(0x05061A, 0.78f);
constexpr int kStartupOrder = 5;  // above the menu scene's screens while they appear, below the loading panel

// Places an element by its top centre, measured down from the parent's top edge (canvas units).
void PlaceTop(RectTransform& rt, float x, float y, float w, float h) {
    // Anchor and pivot both sit on the top edge, so `y` is negated to move down: a `y` of 520
    // leaves the element's top 520 units below the parent's.
    rt.anchorMin = rt.anchorMax = {0.5f, 1};
    rt.pivot = {0.5f, 1};
    rt.sizeDelta = {w, h};
    rt.anchoredPosition = {x, -y};
}

// Places an element by its bottom centre, measured up from the parent's bottom edge.
void PlaceBottom(RectTransform& rt, float x, float y, float w, float h) {
    // With anchor and pivot on the bottom edge, `y` is the gap under the element and needs no sign
    // change.
    rt.anchorMin = rt.anchorMax = {0.5f, 0};
    rt.pivot = {0.5f, 0};
    rt.sizeDelta = {w, h};
    rt.anchoredPosition = {x, y};
}

Text& Label(const std::string& name, GameObject* parent, const std::string& text, float size, Color color,
            bool wrap = false) {
    Text& label = UiFactory::CreateText(name, parent, text, size);
    label.color = color;
    label.alignment = TextAnchor::MiddleCenter;
    label.shadow = true;
    label.wrap = wrap;
    // A single line shrinks to fit its box, down to half its size (120 may become 60). Wrapped
    // text keeps its full size, so its box must be tall enough for the longest message.
    label.bestFit = !wrap;
    label.maxSize = size;
    label.minSize = size * 0.5f;
    return label;
}

Text& CaptionOf(Button& button) {
    // Needs a button with a child named "Text" that carries a Text component; neither lookup is
    // checked.
    return *button.transform().Find("Text")->gameObject().GetComponent<Text>();
}

// Spreads the row's active buttons evenly around its centre, so an Ok-only dialog has its button
// in the middle.
class CentredRow : public Component {
public:
    float step = 430;

    void LateUpdate() override {
        std::vector<RectTransform*> shown;
        for (Transform* child : transform().Children()) {
            // Reads the active flags afresh on each call, so showing or hiding a button needs no
            // call to the row.
            if (child->gameObject().activeSelf())
                shown.push_back(child->gameObject().GetComponent<RectTransform>());
        }
        // Two buttons land at -215 and 215, which leaves 40 units between faces 390 wide; a single
        // button lands at 0. With none shown the loop places nothing.
        const float first = -step * static_cast<float>(shown.size() - 1) / 2;
        for (size_t i = 0; i < shown.size(); ++i) {
            if (shown[i]) shown[i]->anchoredPosition = {first + step * static_cast<float>(i), 0};
        }
    }
};

// The company mark: a glow with a star and the studio's name under it. The whole mark fades in.
Image& CompanyLogo(GameObject* parent) {
    // Begins at alpha 0 and is given to the fader below with a `full` of 1, so the glow is unseen
    // before its fade.
    Image& mark = UiFactory::CreateImage("companeylogo", parent, "Glow", Color::Hex(0x8A7CFF, 0.0f));
    PlaceTop(RectTransform::Of(mark), 0, 520, 760, 760);
    mark.raycastTarget = false;
    Image& star = UiFactory::CreateImage("Mark", &mark.gameObject(), "Icon/StarFilled");
    star.raycastTarget = false;
    star.preserveAspect = true;
    PlaceTop(RectTransform::Of(star), 0, 170, 260, 260);
    Text& name = Label("Studio", &mark.gameObject(), "ZELMORA", 120, Color::white());
    PlaceTop(RectTransform::Of(name), 0, 450, 740, 150);
    Text& games = Label("Games", &mark.gameObject(), "G  A  M  E  S", 44, kGold);
    PlaceTop(RectTransform::Of(games), 0, 590, 600, 64);
    auto& fader = mark.gameObject().AddComponent<LogoFaderScript>();
    fader.Logo = &mark;
    fader.DurationTostart = 0.1f;
    fader.Duration = 0.6f;
    fader.full = 1;
    return mark;
}

// The game logo: the star-and-orbit picture rising in, with the title tinting to white.
Image& GameLogo(GameObject* parent) {
    Image& logo = UiFactory::CreateImage("gamelogo", parent, "Logo");
    PlaceTop(RectTransform::Of(logo), 0, 420, 720, 720);
    logo.raycastTarget = false;
    logo.preserveAspect = true;
    logo.fillMethod = Image::FillMethod::Vertical;
    logo.fillOrigin = Image::FillOrigin::Bottom;
    // An empty vertical fill from the bottom hides the picture, as the title's zero alpha hides
    // the text, until LogoFullScript brings them in.
    logo.fillAmount = 0;
    Text& title = Label("Title", &logo.gameObject(), "NUXA STAR", 132, Color::white().WithAlpha(0));
    title.outline = true;
    PlaceTop(RectTransform::Of(title), 0, 730, 900, 170);
    auto& full = logo.gameObject().AddComponent<LogoFullScript>();
    full.Logo = &logo;
    full.Texts = &title;
    full.DurationTostart = 0.05f;
    // Left inactive while the company mark has the stage; the two overlap, so the logo must be
    // activated separately.
    logo.gameObject().SetActive(false);
    return logo;
}

void BuildScreen(InitializerManager& start, Canvas& canvas) {
    // Everything of the screen sits in Container, which the main menu hides when it starts.
    RectTransform& container = UiFactory::Element("Container", &canvas.gameObject());
    container.Stretch();
    start.Container = &container.gameObject();
    container.gameObject().AddComponent<BeforeLoginUIScript>();
    GameObject* box = &container.gameObject();

    // Creation order is drawing order: the backdrop and its tint come first so that the logos,
    // texts and bar lie over them.
    Image& backdrop = UiFactory::CreateImage("Backdrop", box, "Background/0");
    RectTransform::Of(backdrop).Stretch();
    Image& tint = UiFactory::CreateImage("LogoColor", box, "Vignette", Color::Hex(0x0B0E24, 0.85f));
    RectTransform::Of(tint).Stretch();
    tint.raycastTarget = false;
    start.LogoColor = &tint;

    start.companeylogo = &CompanyLogo(box);
    start.gamelogo = &GameLogo(box);

    start.ConnectionTxt = &Label("ConnectionTxt", box, "LOADING", 44, kGold);
    PlaceBottom(RectTransform::Of(*start.ConnectionTxt), 0, 420, 700, 60);

    Image& track = UiFactory::CreateImage("LoadingTrack", box, "SliderTrack");
    PlaceBottom(RectTransform::Of(track), 0, 330, 780, 64);
    track.raycastTarget = false;
    Image& bar = UiFactory::CreateImage("InitializerLoading", &track.gameObject(), "SliderFill");
    // The fill is a child of the track, inset by 6 on each side: 768 by 52 inside 780 by 64.
    // Moving the track therefore moves the bar too.
    RectTransform::Of(bar).StretchWithMargins(6, 6, 6, 6);
    bar.raycastTarget = false;
    bar.fillMethod = Image::FillMethod::Horizontal;
    bar.fillOrigin = Image::FillOrigin::Left;
    bar.fillAmount = 0;
    start.InitializerLoading = &bar;

    start.ConnectionStatusTxt = &Label("ConnectionStatusTxt", box, "", 36, kSoftInk);
    PlaceBottom(RectTransform::Of(*start.ConnectionStatusTxt), 0, 250, 780, 56);

    start.VersionTxt = &Label("VersionTxt", box, "", 32, kSoftInk.WithAlpha(0.7f));
    PlaceBottom(RectTransform::Of(*start.VersionTxt), 0, 60, 500, 48);
}

// A full-screen dim backdrop that takes every press, with a panel on it.
GameObject& DimmedPanel(const std::string& name, GameObject* parent, float w, float h, GameObject*& panel) {
    // The returned object is the backdrop, which callers switch on and off and put their component
    // on; `panel` receives the box inside it, the parent for the contents.
    Image& dim = UiFactory::CreateImage(name, parent, "", kDim);
    RectTransform::Of(dim).Stretch();
    Image& box = UiFactory::CreateImage("Panel", &dim.gameObject(), "Panel");
    RectTransform::Of(box).sizeDelta = {w, h};
    panel = &box.gameObject();
    return dim.gameObject();
}

PrivacyPolicyUI& BuildPolicy(GameObject* canvas) {
    GameObject* box = nullptr;
    GameObject& screen = DimmedPanel("Policy", canvas, 900, 1220, box);
    auto& policy = screen.AddComponent<PrivacyPolicyUI>();
    policy.URL = DeploymentSettings::Current().online.privacyPolicyUrl;

    Image& shield = UiFactory::CreateImage("Icon", box, "Icon/Lock");
    shield.raycastTarget = false;
    shield.preserveAspect = true;
    PlaceTop(RectTransform::Of(shield), 0, 70, 150, 150);
    // From the panel's top the icon covers 70 to 220, this title 240 to 350, the body 405 to 785,
    // the link 830 to 970 and the accept button 1000 to 1150, out of 1220. The body wraps at a
    // fixed size, so a longer text needs a taller box and the buttons moved down.
    PlaceTop(RectTransform::Of(Label("Title", box, "PRIVACY POLICY", 80, Color::white())), 0, 240, 800, 110);
    Text& body = Label("Body", box,
                       "Nuxa Star keeps your progress and scores on this device and in your game account "
                       "online, and counts how the game is played to make it better.\n\n"
                       "Please read our privacy policy and accept it to start playing.",
                       40, kSoftInk, true);
    body.lineSpacing = 1.15f;
    PlaceTop(RectTransform::Of(body), 0, 405, 780, 380);

    Button& link = UiFactory::CreateButton("Link", box, "READ THE POLICY", "Button", {640, 140});
    PlaceTop(RectTransform::Of(link), 0, 830, 640, 140);
    Button& accept = UiFactory::CreateButton("PrivacyBtn", box, "ACCEPT", "ButtonGreen", {640, 150});
    PlaceTop(RectTransform::Of(accept), 0, 1000, 640, 150);
    policy.Link = &link;
    policy.PrivacyBtn = &accept;
    // Hidden only after the address and both buttons are set, so whoever shows the panel finds it
    // complete.
    screen.SetActive(false);
    return policy;
}

MessageUI& BuildMessage(GameObject* canvas) {
    GameObject* box = nullptr;
    GameObject& screen = DimmedPanel("Message", canvas, 900, 780, box);
    auto& message = screen.AddComponent<MessageUI>();
    Text& text = Label("TextMessge", box, "", 50, Color::white(), true);
    text.lineSpacing = 1.2f;
    PlaceTop(RectTransform::Of(text), 0, 90, 780, 420);
    message.TextMessge = &text;

    RectTransform& row = UiFactory::Element("Buttons", box);
    PlaceTop(row, 0, 560, 820, 150);
    // The row sets the buttons' positions itself, so none are given below.
    row.gameObject().AddComponent<CentredRow>();
    // Created before Ok because CentredRow places children in order: Cancel goes left, Ok right.
    Button& cancel =
        UiFactory::CreateButton("ButtonCancle", &row.gameObject(), "CANCEL", "ButtonRed", {390, 150});
    Button& ok = UiFactory::CreateButton("ButtonOk", &row.gameObject(), "OK", "ButtonGreen", {390, 150});
    message.ButtonOk = &ok;
    message.ButtonCancle = &cancel;
    // The captions are handed over as well as the buttons, so a message can carry its own wording.
    message.TextOkButon = &CaptionOf(ok);
    message.TextCancleButton = &CaptionOf(cancel);
    screen.SetActive(false);
    return message;
}

// The usage counters and the outside services' start-up live on the start-up object too.
void AddAnalyticsComponent(GameObject& startup) {
    startup.AddComponent<ZelmoraAnalyticsHelper>();
    auto& services = startup.AddComponent<OnSignalManager>();
    services.OneSignalAppId = DeploymentSettings::Current().push.pushAppId;
    services.SocialAppId = DeploymentSettings::Current().push.socialAppId;
}

}  // namespace

void EntryScene::Register(SceneManager& scenes) {
    scenes.Register(MetaData::ConstVariable::Scenes::Entry, &EntryScene::Build);
}

void EntryScene::Build(Scene& scene) {
    GameObject& startup = scene.CreateObject("Initializer");
    auto& data = startup.AddComponent<InitializeDataScript>();
    DirectStart::AddGameManager(startup);
    auto& link = startup.AddComponent<BackendLink>();
    // Opens the link only when no default client exists; one already in place is kept. This comes
    // before the server components are added.
    if (!playfab::PlayFabClientAPI::Default()) link.Open(App::Options().backend);
    auto& server = startup.AddComponent<ZelmoraAPIServer>();
    startup.AddComponent<ZelmoraAPILeaderBored>();
    AddAnalyticsComponent(startup);
    DirectStart::CreateAdComponents();

    Canvas& canvas = UiFactory::CreateCanvas("InitializeCanvas", kStartupOrder);
    // Added before the screen is built, because BuildScreen writes the widgets straight into its
    // fields.
    auto& start = startup.AddComponent<InitializerManager>();
    start.Data = &data;
    start.InitializeCanvas = &canvas;
    BuildScreen(start, canvas);
    // Policy and message are built after Container, so they draw over the loading screen, and the
    // message over the policy. As children of the canvas they are also not hidden along with
    // Container.
    start.Policy = &BuildPolicy(&canvas.gameObject());
    start.Message = &BuildMessage(&canvas.gameObject());
    // The sign-in's share of the loading bar.
    Ref<InitializerManager> bar = &start;
    // Progress arrives long after this function has returned, so the handler captures a Ref by
    // value and tests it on each report. The subscription is keyed by the start-up component.
    server.Chain().Progress.Add(&start, [bar](float share) {
        if (bar) bar->FullAmountLoading(share);
    });
}

}  // namespace nuxa
