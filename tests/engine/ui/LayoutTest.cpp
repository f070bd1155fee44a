/*
 * Builds small UI trees on a headless engine, runs layout passes at chosen screen sizes and
 * compares the results with values worked out by hand. Elements are set up in canvas units, while
 * ScreenRect gives pixels with y growing upwards, so expectations are multiplied by the canvas
 * scale. An edit shows up in ScreenRect after the next pass, hence the alternation of edits and
 * builds. The last two tests call the text and image helpers directly and need no engine.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace nuxa::test {
namespace {

using LayoutTest = UiTest;

// The expected scale is the smaller of width / 1080 and height / 1920, and the canvas size is the
// screen divided by it. For 1920 x 1080 the ratios are 1.78 and 0.5625, so the canvas is 1920 /
// 0.5625 = 3413.33 wide.
TEST_F(LayoutTest, CanvasFitsTheReferenceIntoEveryScreen) {
    struct Case {
        int width, height;
        float scale;
        Vec2 canvasSize;
    };
    const Case cases[] = {
        {540, 960, 0.5f, {1080, 1920}},           // the reference shape, half size
        {1080, 2400, 1.0f, {1080, 2400}},         // a taller phone: the canvas grows in height
        {1920, 1080, 0.5625f, {3413.33f, 1920}},  // landscape: grows in width
    };
    // Pinned to the top-right corner, 40 units in; and stretched across the bottom.
    RectTransform& corner = UiFactory::Element("Corner", Root());
    corner.Pin({1, 1}, {200, 100}, {-40, -40});
    RectTransform& bar = UiFactory::Element("Bar", Root());
    bar.anchorMin = {0, 0};
    bar.anchorMax = {1, 0};
    bar.pivot = {0.5f, 0};
    // With anchors on both side edges, sizeDelta.x is added to the canvas width: -100 leaves 50
    // units free on each side, as the pivot is in the middle. On the 540 pixel screen the bar
    // starts at 25 and is 490 wide.
    bar.sizeDelta = {-100, 150};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        UiTree::Build(c.width, c.height);
        EXPECT_FLOAT_EQ(canvas->Scale(), c.scale);
        EXPECT_NEAR(canvas->Size().x, c.canvasSize.x, 0.01);
        EXPECT_NEAR(canvas->Size().y, c.canvasSize.y, 0.01);
        const Rect r = corner.ScreenRect();
        EXPECT_NEAR(r.x + r.width, c.width - 40 * c.scale, 1e-3);
        EXPECT_NEAR(r.y + r.height, c.height - 40 * c.scale, 1e-3);
        EXPECT_NEAR(r.width, 200 * c.scale, 1e-3);
        const Rect b = bar.ScreenRect();
        EXPECT_NEAR(b.x, 50 * c.scale, 1e-3);
        EXPECT_NEAR(b.width, c.width - 100 * c.scale, 1e-3);
        EXPECT_NEAR(b.y, 0, 1e-3);
        // The Transform follows: world positions of UI objects are screen pixels.
        EXPECT_NEAR(corner.transform().position().x, r.x + r.width, 1e-3);
    }
}

TEST_F(LayoutTest, TransformMovesAreTakenBackIntoTheAnchors) {
    RectTransform& hand = UiFactory::Element("Hand", Root());
    hand.Pin({0.5f, 0.5f}, {100, 100});
    RectTransform& target = UiFactory::Element("Target", Root());
    target.Pin({0, 0}, {100, 100}, {200, 300});
    UiTree::Build(540, 960);
    // What a tween or "put the hand at the target" does.
    hand.transform().SetPosition(target.transform().position());
    // This pass turns the moved world position back into an anchoredPosition. The hand is anchored
    // at the canvas centre (540, 960) and the target's pivot is at (200, 300), so the offset
    // becomes (-340, -660).
    UiTree::Build(540, 960);
    // Pivots meet: the hand's centre sits on the target's bottom-left pivot.
    EXPECT_EQ(hand.ScreenRect().center(), Px({200, 300}));
    EXPECT_EQ(hand.anchoredPosition, Vec2(200 - 540, 300 - 960));
    // Later, code that sets anchoredPosition wins over the stale Transform.
    hand.anchoredPosition = {0, 0};
    UiTree::Build(540, 960);
    EXPECT_EQ(hand.ScreenRect().center(), Vec2(270, 480));
    // The element keeps its anchoring when the screen changes.
    UiTree::Build(1080, 2400);
    EXPECT_EQ(hand.ScreenRect().center(), Vec2(540, 1200));
}

TEST_F(LayoutTest, VerticalGroupStacksFromTheTop) {
    RectTransform& list = UiFactory::Element("List", Root());
    list.Pin({0, 1}, {600, 0});
    auto& group = list.gameObject().AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom: 30 and 40 enter the height below, 10 and 20 the
    // horizontal placement.
    group.padding = {10, 20, 30, 40};
    group.spacing = 5;
    group.fitHeightToContent = true;
    group.controlChildWidth = false;
    group.childAlignment = TextAnchor::UpperRight;
    std::vector<RectTransform*> rows;
    for (float h : {100.0f, 50.0f, 80.0f}) {
        RectTransform& row = UiFactory::Element("Row", &list.gameObject());
        row.sizeDelta = {200, h};
        rows.push_back(&row);
    }
    // An inactive child takes no height and adds no spacing, so three rows with two gaps give a
    // list height of 310.
    RectTransform& hidden = UiFactory::Element("Hidden", &list.gameObject());
    hidden.gameObject().SetActive(false);
    UiTree::Build(1080, 1920);  // scale 1: canvas units are pixels
    EXPECT_FLOAT_EQ(list.sizeDelta.y, 30 + 100 + 5 + 50 + 5 + 80 + 40);
    const float top = 1920;
    // Walks down the expected top edges: 1890, then 1890 - 105 = 1785, then 1785 - 55 = 1730.
    float y = top - 30;
    for (RectTransform* row : rows) {
        const Rect r = row->ScreenRect();
        EXPECT_FLOAT_EQ(r.y + r.height, y);
        EXPECT_FLOAT_EQ(r.x + r.width, 600 - 20);  // right-aligned inside the padding
        y -= r.height + 5;
    }

    // The group now overrides the rows' own width of 200 and gives them 570.
    group.controlChildWidth = true;
    UiTree::Build(1080, 1920);
    EXPECT_FLOAT_EQ(rows[0]->ScreenRect().x, 10);
    EXPECT_FLOAT_EQ(rows[0]->ScreenRect().width, 600 - 30);
}

TEST_F(LayoutTest, GridFillsRowsAndSizesItsContent) {
    RectTransform& grid = UiFactory::Element("Grid", Root());
    grid.Pin({0, 1}, {1000, 0});
    auto& layout = grid.gameObject().AddComponent<GridLayoutGroup>();
    layout.cellSize = {200, 250};
    layout.spacing = {20, 30};
    layout.padding.top = 10;
    layout.fitHeightToContent = true;
    // Nine children leave a single cell in the third row. A fifth column would need 5 x 200 + 4 x
    // 20 = 1080, more than the 1000 there is.
    for (int i = 0; i < 9; ++i)
        UiFactory::Element("Cell" + std::to_string(i), &grid.gameObject()).sizeDelta = {1, 1};
    UiTree::Build(1080, 1920);
    // 4 fit across 1000 (4 x 200 + 3 x 20 = 860): three rows.
    EXPECT_FLOAT_EQ(grid.sizeDelta.y, 10 + 3 * 250 + 2 * 30);
    const Rect first = grid.transform().GetChild(0).gameObject().GetComponent<RectTransform>()->ScreenRect();
    const Rect fifth = grid.transform().GetChild(4).gameObject().GetComponent<RectTransform>()->ScreenRect();
    // The 140 units a full row leaves free are split evenly, so the first column starts at 70.
    // Child 4 opens the second row, one cell and one gap (250 + 30) lower.
    EXPECT_FLOAT_EQ(first.x, (1000 - 860) / 2.0f);
    EXPECT_FLOAT_EQ(first.y + first.height, 1920 - 10);
    EXPECT_FLOAT_EQ(fifth.x, first.x);
    EXPECT_FLOAT_EQ(fifth.y, first.y - 280);
}

TEST_F(LayoutTest, GroupsMasksAndLayoutsAddedOrDestroyedCountFromTheNextPass) {
    RectTransform& panel = UiFactory::Element("Panel", Root());
    panel.Pin({0, 0}, {400, 300}, {100, 100});
    RectTransform& row = UiFactory::Element("Row", &panel.gameObject());
    row.Pin({0, 0}, {50, 50});
    // Each call runs a new pass and returns a copy of the row's node, so the snapshots stay
    // comparable after later passes. ADD_FAILURE is used because an ASSERT macro cannot return
    // from a lambda that yields a value.
    const auto rowNode = [&] {
        for (const UiNode& node : UiTree::Build(1080, 1920)) {
            if (node.rect == &row) return node;
        }
        ADD_FAILURE() << "no node for the row";
        return UiNode{};
    };
    UiNode before = rowNode();
    EXPECT_FLOAT_EQ(before.alpha, 1);
    EXPECT_FALSE(before.clip);

    auto& group = panel.gameObject().AddComponent<CanvasGroup>();
    group.alpha = 0.5f;
    auto& mask = panel.gameObject().AddComponent<RectMask2D>();
    panel.gameObject().AddComponent<VerticalLayoutGroup>().controlChildWidth = true;
    UiNode with = rowNode();
    EXPECT_FLOAT_EQ(with.alpha, 0.5f);
    ASSERT_TRUE(with.clip);
    EXPECT_FLOAT_EQ(with.clip->width, 400);
    EXPECT_FLOAT_EQ(with.screen.width, 400);  // the new layout group sized it

    Destroy(&group);
    Destroy(&mask);
    // Gives both destroys a frame to take effect before the next pass.
    harness.StepFrames(1);
    UiNode after = rowNode();
    EXPECT_FLOAT_EQ(after.alpha, 1);
    EXPECT_FALSE(after.clip);
}

TEST_F(LayoutTest, ARendererWithoutPixelsLaysOutWhenNoTickHasForThisScreen) {
    NullRenderer null(540, 960);
    harness.GetEngine().AddSystem<RenderSystem>(null, &null);
    RectTransform& box = UiFactory::Element("Box", Root());
    box.Pin({0, 0}, {100, 100}, {200, 0});
    // No tick has run a layout yet, so the render side has to do it: canvas x 200 lands on pixel
    // 100.
    harness.GetEngine().Step(0);               // a frame before the first tick
    EXPECT_FLOAT_EQ(box.ScreenRect().x, 100);  // canvas scale 0.5

    harness.StepFrames(1);
    // The scale goes from 0.5 to 1, so a layout kept from the tick would still give 100.
    Application::SetScreenSize(1080, 1920);  // the window grew since the last tick
    harness.GetEngine().Step(0);
    EXPECT_FLOAT_EQ(box.ScreenRect().x, 200);
}

TEST(TextLayout, BreaksLinesAtNewlinesAndBetweenWords) {
    // Every character is 10 wide.
    const auto measure = [](std::string_view s) { return 10.0f * TextLayout::CountCodePoints(s); };
    struct Case {
        const char* text;
        bool wrap;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Score :120", false, 30, {"Score :120"}},
        {"one\ntwo\r\n", false, 30, {"one", "two", ""}},
        {"tap to play now", true, 80, {"tap to", "play now"}},
        {"a  b", true, 100, {"a  b"}},
        {"unbreakable", true, 40, {"unbr", "eaka", "ble"}},
        {"über öl", true, 40, {"über", "öl"}},
        {"", true, 40, {""}},
    };
    // At width 80, "tap to play" would take 110, so the line breaks after "to", while "play now"
    // fits at exactly 80. A word wider than the line is cut by characters, four to a width of 40.
    // Without wrapping the width has no effect.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextLayout::Lines(c.text, c.wrap, c.width, measure), c.lines);
    }
    EXPECT_EQ(TextLayout::CountCodePoints("Növa\xff"), 5u);  // a stray byte counts as one
}

TEST(ImageFill, RadialSweepCoversItsShareOfTheSquare) {
    for (float amount : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
        SCOPED_TRACE(amount);
        float area = 0;
        bool leftHalfTouched = false;
        for (const Image::Part& p : Image::RadialParts(amount, true)) {
            area += (p.u1 - p.u0) * (p.v1 - p.v0);
            // The margin keeps rounding at the middle line from counting as the left half, which
            // matters at exactly 0.5.
            if (p.u0 < 0.5f - 1e-6f) leftHalfTouched = true;
        }
        EXPECT_NEAR(area, amount, 0.02);
        // Clockwise from the top: the left half only fills past one half.
        EXPECT_EQ(leftHalfTouched, amount > 0.5f);
    }
}

}  // namespace
}  // namespace nuxa::test
