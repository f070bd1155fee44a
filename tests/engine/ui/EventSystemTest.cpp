#include <gtest/gtest.h>

#include "engine/input/ClickLocator.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace nuxa::test {
namespace {

using EventSystemTest = UiTest;

TEST_F(EventSystemTest, ClickGoesToTheTopmostInteractableElement) {
    // Two buttons overlap around canvas point (500, 900); B is the later sibling.
    struct Case {
        const char* name;
        bool bInteractable;
        bool bHasRaycastImage;
        bool hideB;
        int expectA, expectB;
    };
    const Case cases[] = {
        {"later sibling is on top", true, true, false, 0, 1},
        {"non-interactable button with an image blocks and gets nothing", false, true, false, 0, 0},
        {"non-interactable button without an image lets the click through", false, false, false, 1, 0},
        {"hidden button gets nothing and blocks nothing", true, true, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int a = 0, b = 0;
        GameObject& group = UiFactory::Element(c.name, Root()).gameObject();
        group.GetComponent<RectTransform>()->Stretch();
        MakeButton("A", {500, 900}, {300, 200}, &group, &a);
        Button& bButton = MakeButton("B", {560, 900}, {300, 200}, &group, &b);
        bButton.interactable = c.bInteractable;
        bButton.GetComponent<Image>()->raycastTarget = c.bHasRaycastImage;
        if (c.hideB) bButton.gameObject().SetActive(false);
        Tap(Px({530, 900}));
        EXPECT_EQ(a, c.expectA);
        EXPECT_EQ(b, c.expectB);
        Destroy(&group);
        harness.Step();
    }
}

TEST_F(EventSystemTest, HiddenParentHidesItsButtonsFromClicksAndLookups) {
    int clicks = 0;
    GameObject& panel = UiFactory::Element("PauseUI", Root()).gameObject();
    panel.GetComponent<RectTransform>()->Stretch();
    MakeButton("ContinueButton", {540, 960}, {400, 150}, &panel, &clicks);
    panel.SetActive(false);
    harness.Step();
    Tap(Px({540, 960}));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(EventSystem::LocateClickable("ContinueButton"));
    EXPECT_FALSE(Input::IsPointerOverUI());

    panel.SetActive(true);
    harness.Step();
    ASSERT_TRUE(EventSystem::LocateClickable("PauseUI/ContinueButton"));
    EXPECT_TRUE(input->Click("ContinueButton"));
    Settle();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PanelBlocksButtonsBelowButLabelsDoNot) {
    int clicks = 0;
    Button& button = MakeButton("Play", {540, 960}, {400, 150}, nullptr, &clicks);
    // A label over the button (not a child) does not take the click.
    Text& label = UiFactory::CreateText("Caption", Root(), "Play");
    label.GetComponent<RectTransform>()->Pin({0, 0}, {400, 150}, {540, 960});
    label.GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    Tap(Px({540, 960}));
    EXPECT_EQ(clicks, 1);

    // A full-screen panel on top does.
    Image& modal = UiFactory::CreateImage("Modal", Root(), "", Color::black().WithAlpha(0.5f));
    modal.GetComponent<RectTransform>()->Stretch();
    Tap(Px({540, 960}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Events().Raycast(Px({540, 960})), &modal.gameObject());

    // A group that lets rays through makes the panel transparent to the pointer.
    modal.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
    Tap(Px({540, 960}));
    EXPECT_EQ(clicks, 2);

    // A group that is not interactable makes the button below it get nothing.
    button.gameObject().AddComponent<CanvasGroup>().interactable = false;
    Tap(Px({540, 960}));
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, MinimumTargetsTakePressesNearSmallButtonsButNotThroughWhatCoversThem) {
    int small = 0, neighbour = 0;
    // Two 60-unit buttons 120 units apart (centre to centre), on an empty canvas.
    MakeButton("Small", {400, 960}, {60, 60}, nullptr, &small);
    MakeButton("Neighbour", {520, 960}, {60, 60}, nullptr, &neighbour);
    const Vec2 beside{455, 960};  // off the small button, nearer it than its neighbour
    Tap(Px(beside));
    EXPECT_EQ(small + neighbour, 0) << "without a minimum a press off a button is nothing";

    EventSystem::SetMinimumTarget(144);
    struct Case {
        const char* name;
        Vec2 at;
        int small, neighbour;
    };
    const Case cases[] = {
        {"inside the grown area, nearer the small button", beside, 1, 0},
        {"nearer the neighbour", {475, 960}, 0, 1},
        {"on the button itself", {400, 960}, 1, 0},
        {"out of every grown area", {400, 1100}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        small = neighbour = 0;
        Tap(Px(c.at));
        EXPECT_EQ(small, c.small);
        EXPECT_EQ(neighbour, c.neighbour);
    }
    // A dialog's backdrop over them keeps their grown areas from taking presses.
    Image& modal = UiFactory::CreateImage("Modal", Root(), "", Color::black().WithAlpha(0.5f));
    modal.GetComponent<RectTransform>()->Stretch();
    small = 0;
    Tap(Px(beside));
    EXPECT_EQ(small, 0);
    EventSystem::SetMinimumTarget(0);
}

TEST_F(EventSystemTest, ClickOnAChildReachesTheButton) {
    int clicks = 0;
    Button& button = UiFactory::CreateIconButton("Pause", Root(), "Icon/Pause");
    button.onClick += [&] { ++clicks; };
    button.GetComponent<RectTransform>()->Pin({1, 1}, {150, 150}, {-40, -40});
    harness.Step();
    const Rect icon =
        button.transform().Find("Icon")->gameObject().GetComponent<RectTransform>()->ScreenRect();
    EXPECT_EQ(Events().Raycast(icon.center()), &button.gameObject());  // the icon is no raycast target
    Tap(icon.center());
    EXPECT_EQ(clicks, 1);
    // Pinned to the top right: 40 units in, at half scale on this screen.
    const Rect r = button.GetComponent<RectTransform>()->ScreenRect();
    EXPECT_FLOAT_EQ(r.x + r.width, 540 - 20);
    EXPECT_FLOAT_EQ(r.y + r.height, 960 - 20);
}

TEST_F(EventSystemTest, PressAndReleaseMustLandOnTheSameButton) {
    int a = 0, b = 0;
    MakeButton("A", {300, 900}, {300, 200}, nullptr, &a);
    MakeButton("B", {800, 900}, {300, 200}, nullptr, &b);
    input->Press(Px({300, 900}));
    input->MoveTo(Px({800, 900}));
    input->Release(Px({800, 900}));
    Settle();
    EXPECT_EQ(a + b, 0);

    // Sliding off and back on before letting go still clicks.
    input->Press(Px({300, 900}));
    input->MoveTo(Px({800, 900}));
    input->MoveTo(Px({310, 905}));
    input->Release(Px({310, 905}));
    Settle();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

TEST_F(EventSystemTest, HigherSortingOrderCanvasIsOnTop) {
    int low = 0, high = 0;
    Canvas& overlay = UiFactory::CreateCanvas("Overlay", 10);
    MakeButton("OnOverlay", {540, 960}, {300, 300}, &overlay.gameObject(), &high);
    // Made later, but on the canvas below.
    MakeButton("OnBase", {540, 960}, {300, 300}, Root(), &low);
    Tap(Px({540, 960}));
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
    overlay.sortingOrder = -1;
    Tap(Px({540, 960}));
    EXPECT_EQ(low, 1);
}

TEST_F(EventSystemTest, LocateClickablePicksTheVisibleOneAmongNamesakes) {
    for (const char* screen : {"PauseUI", "PauseUIMission"}) {
        GameObject& panel = UiFactory::Element(screen, Root()).gameObject();
        panel.GetComponent<RectTransform>()->Stretch();
        MakeButton("ContinueButton", {540, std::string(screen) == "PauseUI" ? 600.0f : 1200.0f}, {400, 150},
                   &panel);
    }
    harness.Step();
    const auto plain = EventSystem::LocateClickable("ContinueButton");
    const auto mission = EventSystem::LocateClickable("PauseUIMission/ContinueButton");
    const auto endless = EventSystem::LocateClickable("PauseUI/ContinueButton");
    ASSERT_TRUE(plain && mission && endless);
    EXPECT_EQ(*mission, Px({540, 1200}));
    EXPECT_EQ(*endless, Px({540, 600}));
    EXPECT_EQ(*plain, *mission);  // the later one is on top
    EXPECT_FALSE(EventSystem::LocateClickable("Nothing/ContinueButton"));
    // Input scripts reach the same lookup.
    EXPECT_EQ(ClickLocator::Find("PauseUI/ContinueButton"), endless);

    // A button half covered by a panel is clicked where a finger can still reach it.
    Image& cover = UiFactory::CreateImage("Cover", Root(), "");
    cover.GetComponent<RectTransform>()->Pin({0, 0}, {1080, 200}, {540, 1200});
    harness.Step();
    const auto reachable = EventSystem::LocateClickable("PauseUIMission/ContinueButton");
    ASSERT_TRUE(reachable);
    EXPECT_NE(*reachable, Px({540, 1200}));
    EXPECT_EQ(Events().ClickTargetAt(*reachable), GameObject::Find("PauseUIMission/ContinueButton"));
}

TEST_F(EventSystemTest, DragInAScrollViewScrollsAndCancelsTheClick) {
    ScrollRect& scroll = UiFactory::CreateScrollView("List", Root());
    scroll.GetComponent<RectTransform>()->Pin({0, 0}, {800, 600}, {540, 960});
    scroll.GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    auto& layout = scroll.content->gameObject().AddComponent<VerticalLayoutGroup>();
    layout.fitHeightToContent = true;
    int clicks = 0;
    for (int i = 0; i < 10; ++i) {
        MakeButton("Row" + std::to_string(i), {0, 0}, {800, 150}, &scroll.content->gameObject(), &clicks);
    }
    harness.Step();
    EXPECT_FLOAT_EQ(scroll.ScrollRange().y, 1500 - 600);
    // The first row sits at the top of the view; rows below the view are clipped away.
    const Rect first = GameObject::Find("Row0")->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_FLOAT_EQ(first.y + first.height, Px({0, 960 + 300}).y);
    EXPECT_EQ(
        Events().Raycast(GameObject::Find("Row7")->GetComponent<RectTransform>()->ScreenRect().center()),
        nullptr);

    // Drag up by 200 units (100 px) starting on a row: no click, the content follows.
    input->Swipe(Px({540, 900}), Px({540, 1100}), 4);
    Settle();
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(scroll.content->anchoredPosition.y, 199.0f);
    // A quick flick glides on after the release but never past the end.
    scroll.SetVerticalNormalizedPosition(1);
    harness.Step();
    const float before = scroll.content->anchoredPosition.y;
    input->Swipe(Px({540, 900}), Px({540, 980}), 2);
    harness.StepUntil([&] { return input->Idle(); }, 60);
    const float atRelease = scroll.content->anchoredPosition.y;
    harness.StepFrames(600);
    EXPECT_GT(atRelease, before);
    EXPECT_GT(scroll.content->anchoredPosition.y, atRelease);
    EXPECT_LE(scroll.content->anchoredPosition.y, scroll.ScrollRange().y);
    EXPECT_FLOAT_EQ(scroll.velocity.y, 0);

    // A tap without movement still clicks the row under it.
    const Vec2 middle = scroll.GetComponent<RectTransform>()->ScreenRect().center();
    ASSERT_NE(Events().ClickTargetAt(middle), nullptr);
    EXPECT_NE(Events().ClickTargetAt(middle)->name, "Row0");
    Tap(middle);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PointerOverUiFollowsWhatTakesThePointer) {
    MakeButton("Button", {540, 960}, {200, 200});
    Text& label = UiFactory::CreateText("Label", Root(), "Score");
    label.GetComponent<RectTransform>()->Pin({0, 0}, {400, 100}, {540, 300});
    harness.Step();
    EXPECT_TRUE(Events().IsPointerOver(Px({540, 960})));
    EXPECT_FALSE(Events().IsPointerOver(Px({540, 300})));
    EXPECT_FALSE(Events().IsPointerOver(Px({100, 100})));
    input->Press(Px({540, 960}));
    harness.StepFrames(2);
    EXPECT_TRUE(Input::IsPointerOverUI());
    input->Release(Px({540, 960}));
    Settle();
}

}  // namespace
}  // namespace nuxa::test

namespace nuxa::test {
namespace {

// Input systems added after the UI (their events reach Input later in step 1) still click.
TEST(EventSystemOrder, ClicksArriveWhateverTheOrderOfTheSystems) {
    Application::SetScreenSize(540, 960);
    Harness harness;
    Input::Reset();
    Canvas& canvas = UiFactory::CreateCanvas("Canvas");
    auto& input = harness.GetEngine().AddSystem<InputInjector>();
    Button& button = UiFactory::CreateButton("Play", &canvas.gameObject(), "Play");
    int clicks = 0;
    button.onClick += [&] { ++clicks; };
    harness.Step();
    ASSERT_TRUE(input.Click("Play"));
    harness.StepFrames(4);
    EXPECT_EQ(clicks, 1);
    Application::SetScreenSize(1080, 1920);
}

}  // namespace
}  // namespace nuxa::test
