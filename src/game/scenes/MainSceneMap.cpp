// The mission map's two screens of the menu scene: the world list and the level list.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/core/MetaData.h"
#include "game/menus/LevelUIItems.h"
#include "game/menus/MainUIScript.h"
#include "game/menus/MissionUIScript.h"
#include "game/menus/PlanetUIItemScript.h"
#include "game/menus/PlanetUIScript.h"
#include "game/scenes/MainScene.h"
#include "game/scenes/ScreenWidgets.h"
#include "game/world/ZelmoraCore.h"

namespace nuxa {
namespace {

using namespace widgets;

// Three columns of five rows, which is exactly the room BuildLevelList gives Page1; a sixteenth
// cell would start a row below the page's bottom edge.
constexpr int kLevelCells = 15;

// The world's picture on the map: the first body of its sky, in its own colours.
std::string TitlePicture(int world) {
    return "Trap/" + std::to_string(world) + "/1";
}

// A star icon followed by a number, right-aligned to the given box.
Text& StarCount(const std::string& name, GameObject* parent, float x, float y, float w, float size) {
    Image& star = Picture(name + "Star", parent, "Icon/StarFilled");
    // The icon is 1.2 times the text size and the number starts at 1.35 times, which leaves a
    // small gap. w covers both: at size 46 and w 360 the icon takes 55.2, the text begins at 62.1
    // and 297.9 is left for digits.
    RectTransform::Of(star).PlaceTopLeft(x, y, size * 1.2f, size * 1.2f);
    Text& count = Label(name, parent, "0", size, kGold);
    count.alignment = TextAnchor::MiddleLeft;
    RectTransform::Of(count).PlaceTopLeft(x + size * 1.35f, y, w - size * 1.35f, size * 1.2f);
    return count;
}

// Adds one row for a world counted from 1, while SolerPower counts from 0: world 3 gets enum value
// 2, Index 3 and the picture Trap/3/1. The enum's name serves both as the object's name and as the
// key for FindWorld. The item goes to the end of list.Planets, so calls in world order keep that
// list in world order.
void BuildWorldCell(PlanetUIScript& list, GameObject* content, int world) {
    const std::string id = MetaData::Name(static_cast<MetaData::SolerPower>(world - 1));
    Button& button = UiFactory::CreateButton(id, content, "", "PanelDark", {0, 290});
    RectTransform::Of(button).sizeDelta = {0, 290};
    if (Transform* text = button.transform().Find("Text")) text->gameObject().SetActive(false);
    GameObject* cell = &button.gameObject();
    auto& item = cell->AddComponent<PlanetUIItemScript>();
    item.SolarPower = static_cast<MetaData::SolerPower>(world - 1);
    item.Index = world;
    item.ButtonMission = &button;

    Image& title = Picture("Title", cell, TitlePicture(world));
    RectTransform::Of(title).PlaceTopLeft(34, 25, 240, 240);
    item.Title = &title;
    const ZelmoraCore::Level* model = ZelmoraCore::FindWorld(id);
    Text& number = Label("WorldNumber", cell, "WORLD " + std::to_string(world), 34, kSoftInk);
    number.alignment = TextAnchor::MiddleLeft;
    RectTransform::Of(number).PlaceTopLeft(300, 40, 460, 48);
    // Falls back to the enum's name when FindWorld has no entry for this world.
    Text& name = Label("WorldName", cell, model ? model->DisplayName : id, 58);
    name.alignment = TextAnchor::MiddleLeft;
    RectTransform::Of(name).PlaceTopLeft(300, 92, 500, 80);
    item.StarText = &StarCount("StarText", cell, 300, 190, 360, 46);

    RectTransform& open = UiFactory::Element("Open", cell);
    open.Stretch();
    Image& play = Picture("PlayIcon", &open.gameObject(), "Icon/Play");
    RectTransform::Of(play).PlaceTopLeft(820, 95, 110, 110);
    item.Open = &open.gameObject();

    // Only a tint: at 0.45 alpha the row shows through, and with raycastTarget off the cover takes
    // no presses itself. The padlock and the star requirement are its children, so switching
    // item.Lock shows or hides them all together.
    Image& cover = UiFactory::CreateImage("Lock", cell, "", Color::Hex(0x05061A, 0.45f));
    cover.raycastTarget = false;
    RectTransform::Of(cover).StretchWithMargins(10, 10, 10, 10);
    Image& lock = Picture("LockIcon", &cover.gameObject(), "Icon/Lock");
    RectTransform::Of(lock).PlaceTopLeft(820, 50, 110, 110);
    RectTransform& required = UiFactory::Element("Required", &cover.gameObject());
    required.PlaceTopLeft(700, 170, 300, 70);
    Text& needs = Label("RequiredText", &required.gameObject(), "0", 40, kGold);
    needs.alignment = TextAnchor::MiddleRight;
    // The number is right-aligned to 210 and the star starts at 218, so the gap stays at 8 however
    // many digits there are.
    RectTransform::Of(needs).PlaceTopLeft(0, 0, 210, 70);
    Image& needStar = Picture("RequiredStar", &required.gameObject(), "Icon/StarFilled");
    RectTransform::Of(needStar).PlaceTopLeft(218, 8, 56, 56);
    item.Lock = &cover.gameObject();
    item.Required = &required.gameObject();
    item.RequiredText = &needs;
    cover.gameObject().SetActive(false);

    list.Planets.emplace_back(item);
}

// Builds one grid cell from a 0-based index, filling row by row. Cells step 290 across and 274
// down (250 plus gaps of 40 and 24): index 7 is column 1, row 2, placed at (290, 548) and named
// Level8. Entry i of list.Levels is cell i only while the caller counts up from 0.
void BuildLevelCell(MissionUIScript& list, GameObject* page, int index) {
    const float size = 250, gap = 40;
    const int column = index % 3, row = index / 3;
    Button& button =
        UiFactory::CreateButton("Level" + std::to_string(index + 1), page, "", "PanelDark", {size, size});
    RectTransform::Of(button).PlaceTopLeft(column * (size + gap), row * (size + gap * 0.6f), size, size);
    GameObject* cell = &button.gameObject();
    auto& item = cell->AddComponent<LevelUIItems>();
    item.ThisButton = &button;
    item.BackGroundImage = button.GetComponent<Image>();
    item.List = &list;
    // The button's own label becomes the level number, so no second text is made. Its uneven
    // margins shift it off centre, leaving room for the icons and stars along the bottom edge.
    if (Transform* t = button.transform().Find("Text")) {
        Text* number = t->gameObject().GetComponent<Text>();
        number->fontSize = 96;
        number->shadow = true;
        RectTransform::Of(*number).StretchWithMargins(0, 70, 0, 20);
        item.Text = number;
    }
    Image& lock = Picture("LockIcon", cell, "Icon/Lock");
    // Under the number, where an open cell shows its stars: beside it, it met two-digit numbers.
    RectTransform::Of(lock).PlaceTopLeft(size / 2 - 36, size - 90, 72, 72);
    item.LockIcon = &lock.gameObject();
    Image& play = Picture("PlayIcon", cell, "Icon/Play");
    RectTransform::Of(play).PlaceTopLeft(size / 2 - 40, size - 92, 80, 80);
    item.PlayIcon = &play.gameObject();
    play.gameObject().SetActive(false);
    for (int s = 0; s < 3; ++s) {
        // The middle star sits 10 higher, giving a shallow arc. The stars are 70 wide and start at
        // 20, 90 and 160, so they touch and leave 20 free at both sides of the 250 cell.
        const float lift = s == 1 ? 10 : 0;
        Image& star = Picture("Star" + std::to_string(s + 1), cell, "Icon/StarFilled");
        RectTransform::Of(star).PlaceTopLeft(size / 2 - 105 + s * 70.0f, size - 84 - lift, 70, 70);
        star.gameObject().SetActive(false);
        item.Stars.emplace_back(star.gameObject());
    }
    list.Levels.emplace_back(item);
}

}  // namespace

// Has to run before BuildLevelList, which reads menu.PlanetUI and the Planets filled here to hand
// each row its mission list.
void MainScene::BuildWorldList(MainUIScript& menu, GameObject* root) {
    GameObject& screen = FullScreen("PlanetUI", root, "Background/0");
    auto& list = screen.AddComponent<PlanetUIScript>();
    Heading(&screen, "MISSION MAP", 60, 92);
    list.CloseButton = &RoundButton("CloseButton", &screen, "Icon/Back", "", -440, 50, 116);
    Text& points = StarCount("TitleText", &screen, 380, 200, 320, 52);
    list.TitleText = &points;
    Text& caption = Label("PointsCaption", &screen, "TOTAL", 34, kSoftInk);
    RectTransform::Of(caption).PlaceTopLeft(240, 206, 130, 56);

    ScrollRect& scroll = UiFactory::CreateScrollView("Worlds", &screen);
    // The 300 margin keeps the rows below the header, whose lowest items end at about 262.
    RectTransform::Of(scroll).StretchWithMargins(40, 30, 40, 300);
    GameObject& content = scroll.content->gameObject();
    auto& layout = content.AddComponent<VerticalLayoutGroup>();
    // The content's height follows its rows, so the scroll range adapts to kWorldCount: each
    // further world adds 290 plus 22 of spacing.
    layout.fitHeightToContent = true;
    layout.spacing = 22;
    layout.padding.bottom = 20;
    for (int world = 1; world <= MetaData::kWorldCount; ++world) BuildWorldCell(list, &content, world);

    menu.PlanetUI = &list;
    screen.SetActive(false);
}

void MainScene::BuildLevelList(MainUIScript& menu, GameObject* root) {
    Image& backdrop = UiFactory::CreateImage("MissionUI", root, "", Color::Hex(0x05061A));
    RectTransform::Of(backdrop).Stretch();
    GameObject& screen = backdrop.gameObject();
    auto& list = screen.AddComponent<MissionUIScript>();
    Image& sky = UiFactory::CreateImage("BackGround", &screen, "Background/1");
    sky.raycastTarget = false;
    RectTransform::Of(sky).Stretch();
    list.BackGround = &sky;
    Image& shade = UiFactory::CreateImage("Shade", &screen, "Vignette", Color::white().WithAlpha(0.8f));
    shade.raycastTarget = false;
    RectTransform::Of(shade).Stretch();

    list.CloseButton = &RoundButton("CloseButton", &screen, "Icon/Back", "", -440, 50, 116);
    Image& title = Picture("Title", &screen, TitlePicture(1));
    PlaceTop(RectTransform::Of(title), 0, 30, 230, 230);
    list.Title = &title;
    list.WorldName = &Label("WorldName", &screen, "", 64);
    PlaceTop(RectTransform::Of(*list.WorldName), 0, 262, 900, 84);
    list.TotalsText = &StarCount("TotalsText", &screen, 800, 60, 220, 52);

    list.BGLevelGray = Sprites::Get("PanelDark");
    list.BGLevelColor = Sprites::Get("Button");
    for (int w = 1; w <= MetaData::kWorldCount; ++w) {
        // Slots count from 0 and picture names from 1: world 3 fills slot 2 with Background/3 and
        // Trap/3/1. Both arrays need room for kWorldCount entries.
        list.ImageLevel[w - 1] = Sprites::Get("Background/" + std::to_string(w));
        list.TitleLevel[w - 1] = Sprites::Get(TitlePicture(w));
    }

    RectTransform& page1 = UiFactory::Element("Page1", &screen);
    // Comes to 830 by 1346. The figures repeat the size and gaps of BuildLevelCell by hand, so a
    // change there must be made here too. Starting at 400, the page ends at 1746, just above the
    // row of buttons at 1800.
    PlaceTop(page1, 0, 400, 3 * 250 + 2 * 40, 5 * 250 + 4 * 24);
    for (int i = 0; i < kLevelCells; ++i) BuildLevelCell(list, &page1.gameObject(), i);
    list.Page1 = &page1.gameObject();
    RectTransform& page2 = UiFactory::Element("Page2", &screen);
    page2.Stretch();
    list.Page2 = &page2.gameObject();
    page2.gameObject().SetActive(false);
    list.LeftButton = &RoundButton("LeftButton", &screen, "Icon/Back", "", -440, 960, 110);
    list.RightButton = &RoundButton("RightButton", &screen, "Icon/Next", "", 440, 960, 110);

    // Tester shortcuts: win the current level with 1, 2 or 3 stars.
    Ref<Button>* skips[] = {&list.SkipMissionBtn1, &list.SkipMissionBtn2, &list.SkipMissionBtn3};
    // Each pass writes its button into the menu field that skips[i] points to. The centres fall at
    // -310, 0 and 310, so buttons 280 wide stand 30 apart, labelled with one, two and three
    // asterisks.
    for (int i = 0; i < 3; ++i) {
        Button& skip = UiFactory::CreateButton("SkipMissionBtn" + std::to_string(i + 1), &screen,
                                               "WIN " + std::string(i + 1, '*'), "ButtonRed", {280, 100});
        PlaceTop(RectTransform::Of(skip), (i - 1) * 310.0f, 1800, 280, 100);
        skip.gameObject().SetActive(false);
        *skips[i] = &skip;
    }

    menu.MissionUI = &list;
    // Links the rows of the world list to this screen. If the world list isn't built yet, the step
    // is passed over without an error and the rows get no MissionUI from here.
    if (menu.PlanetUI) {
        for (const auto& cell : menu.PlanetUI->Planets) {
            if (cell) cell->MissionUI = &list;
        }
    }
    screen.SetActive(false);
}

}  // namespace nuxa
