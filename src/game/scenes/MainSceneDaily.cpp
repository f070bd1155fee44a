// The daily run's screen of the menu scene.
#include "engine/core/GameObject.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/menus/DailyUIScript.h"
#include "game/menus/ItemLeaderScript.h"
#include "game/menus/MainUIScript.h"
#include "game/scenes/MainScene.h"
#include "game/scenes/ScreenWidgets.h"

namespace nuxa {

using namespace widgets;

// Fills a DailyUIScript's fields as it builds, then hands it to the menu. The day's part and the
// offline part are sibling groups under the screen, so either can be shown by switching one
// object.
void MainScene::BuildDaily(MainUIScript& menu, GameObject* root) {
    GameObject& screen = FullScreen("DailyUI", root, "Background/0");
    auto& daily = screen.AddComponent<DailyUIScript>();
    Heading(&screen, "DAILY RUN", 60, 96);
    daily.CloseButton = &RoundButton("CloseButton", &screen, "Icon/Back", "", -440, 50, 116);
    daily.CountdownText = &Label("CountdownText", &screen, "", 46, kGold);
    PlaceTop(RectTransform::Of(*daily.CountdownText), 0, 196, 900, 64);

    // The day's card, the tabs and the board, hidden together while there is no server.
    RectTransform& part = UiFactory::Element("OnlinePart", &screen);
    part.Stretch();
    GameObject* on = &part.gameObject();
    daily.OnlinePart = on;
    GameObject& card = Panel("DayCard", on, "PanelDark", 290, 1000, 260);
    // Each entry pairs a label's place with the member it fills, so one loop builds and wires all
    // three. Each label is its size plus 24 tall and must end above the next: DayText runs from 22
    // to 80, TodayText from 84 to 150, YesterdayText from 164 to 226, inside the card's 260.
    const struct {
        const char* name;
        Ref<Text> DailyUIScript::*field;
        float y, size;
        Color color;
    } lines[] = {{"DayText", &DailyUIScript::DayText, 22, 34, kGold},
                 {"TodayText", &DailyUIScript::TodayText, 84, 42, kInk},
                 {"YesterdayText", &DailyUIScript::YesterdayText, 164, 38, kSoftInk}};
    for (const auto& line : lines) {
        Text& text = Label(line.name, &card, "", line.size, line.color);
        RectTransform::Of(text).PlaceTopLeft(48, line.y, 904, line.size + 24);
        text.alignment = TextAnchor::MiddleLeft;
        // A long line shrinks to fit, down to 24, and never grows past its listed size.
        text.bestFit = true;
        text.maxSize = line.size;
        text.minSize = 24;
        daily.*line.field = &text;
    }

    // Centres 330 apart with 310 wide tabs leave gaps of 20; the outer edges lie 485 from the
    // centre, within the canvas's 540.
    const struct {
        const char* name;
        const char* label;
        Ref<Button> DailyUIScript::*field;
        float x;
    } tabs[] = {{"TopTab", "TOP", &DailyUIScript::TopTab, -330},
                {"AroundTab", "AROUND ME", &DailyUIScript::AroundTab, 0},
                {"FriendsTab", "FRIENDS", &DailyUIScript::FriendsTab, 330}};
    for (const auto& tab : tabs) {
        Button& button = UiFactory::CreateButton(tab.name, on, tab.label, "Button", {310, 110});
        PlaceTop(RectTransform::Of(button), tab.x, 590, 310, 110);
        daily.*tab.field = &button;
    }

    // The board: from under the tabs to above the play button, however tall the phone.
    Image& board = UiFactory::CreateImage("DailyBoard", on, "PanelDark");
    // The tabs end at 590 + 110 = 700, so the top margin of 730 leaves 30 below them. The bottom
    // margin of 300 clears the play button, whose top is at 70 + 180 = 250.
    RectTransform::Of(board).StretchWithMargins(40, 300, 40, 730);
    ScrollRect& scroll = UiFactory::CreateScrollView("Rows", &board.gameObject());
    RectTransform::Of(scroll).StretchWithMargins(24, 24, 24, 24);
    GameObject& content = scroll.content->gameObject();
    auto& layout = content.AddComponent<VerticalLayoutGroup>();
    // The content grows with its rows, which gives the scroll view its range.
    layout.fitHeightToContent = true;
    layout.spacing = 4;
    daily.Rows = scroll.content;
    // Holds a recipe, not a row: the function dresses whatever object it is given, and it captures
    // nothing, so it stays valid after this build returns.
    daily.RowPrefab = Prefab{"Row", [](GameObject& object) {
                                 DressLeaderRow(object, object.AddComponent<ItemLeaderScript>(), "Panel");
                             }};
    // A child of the board, not of the scrolled content, so the layout group doesn't place it as a
    // row.
    daily.NoteText = &Label("NoteText", &board.gameObject(), "", 40, kSoftInk);
    RectTransform::Of(*daily.NoteText).StretchWithMargins(60, 60, 60, 60);

    // Instead of the board and the button while there is no server to play the day's run on.
    RectTransform& offline = UiFactory::Element("Offline", &screen);
    offline.StretchWithMargins(40, 300, 40, 200);
    Image& star = Picture("Icon", &offline.gameObject(), "Icon/StarFilled");
    PlaceTop(RectTransform::Of(star), 0, 300, 240, 240);
    daily.OfflineText = &Label("OfflineText", &offline.gameObject(), "", 48, kSoftInk);
    PlaceTop(RectTransform::Of(*daily.OfflineText), 0, 600, 920, 300);
    daily.OfflineText->bestFit = false;
    daily.Offline = &offline.gameObject();
    offline.gameObject().SetActive(false);

    // Hangs on the screen, not on OnlinePart, so hiding that group leaves the button as it is; it
    // has to be switched by itself.
    Button& play = WideButton("DailyPlayButton", &screen, "PLAY TODAY'S RUN", "ButtonGreen", "Icon/Play", 0, 900, 180);
    RectTransform& p = RectTransform::Of(play);
    // Moves the button from the top edge to the bottom one, so it keeps its distance of 70 on any
    // screen height. Equal anchors keep its size fixed.
    p.anchorMin = p.anchorMax = p.pivot = {0.5f, 0};
    p.anchoredPosition = {0, 70};
    daily.PlayButton = &play;
    play.gameObject().SetActive(false);

    menu.DailyUI = &daily;
    screen.SetActive(false);
}

}  // namespace nuxa
