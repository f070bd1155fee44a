/*
 * Looks up the menu's parts by path and attaches animation components to those it finds, creating
 * the sky's stars and the panels' border bars on the way. The star field is created last among the
 * root's children and then moved to just above "Background", so it does not cover the menu.
 * Reduced motion drops the shooting star, the button's pop-in and the icon's pulse, and calms the
 * borders; the twinkling stars stay.
 */
#include "game/effects/MenuEffects.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/core/Comfort.h"
#include "game/effects/AllStarsScript.h"
#include "game/effects/AnimationBorder.h"
#include "game/effects/AnimationFadeButtonControl.h"
#include "game/effects/AnimationStar.h"
#include "game/effects/EffectsRandom.h"
#include "game/effects/MoveFromToAnimation.h"
#include "game/effects/StarsScript.h"

namespace nuxa {
namespace {

constexpr Color kGold = Color::Hex(0xFFD45C);
constexpr Color kStar = Color::Hex(0xE8ECFF);

// Both anchors sit on one point, so `anchor` is a position as a fraction of the parent and the dot
// keeps its place at any screen size. It takes no raycasts, leaving touches to the menu.
Image& Dot(const std::string& name, GameObject* parent, std::string_view sprite, Vec2 anchor, float size,
           Color color) {
    Image& image = UiFactory::CreateImage(name, parent, sprite, color);
    image.raycastTarget = false;
    RectTransform& rt = RectTransform::Of(image);
    rt.anchorMin = rt.anchorMax = anchor;
    rt.sizeDelta = {size, size};
    return image;
}

// Null when the path leads nowhere; callers test for it and skip that decoration.
GameObject* Child(GameObject& root, const char* path) {
    Transform* found = root.transform().Find(path);
    return found ? &found->gameObject() : nullptr;
}

void BuildSky(GameObject& root) {
    GameObject* sky = Child(root, "Background");
    RectTransform& field = UiFactory::Element("StarField", &root);
    field.Stretch();
    for (int i = 0; i < 36; ++i) {
        // Kept a little inside 0..1 so that star centres stay off the very edge of the field.
        const Vec2 at{EffectsRandom::Range(0.03f, 0.97f), EffectsRandom::Range(0.04f, 0.98f)};
        // Created with alpha 0: these stars stay unseen until AllStarsScript fades them in.
        Dot("Star", &field.gameObject(), "Particle/Spark", at, EffectsRandom::Range(18.0f, 34.0f),
            kStar.WithAlpha(0));
    }
    field.gameObject().AddComponent<AllStarsScript>().Container = &field.gameObject();

    // A few brighter stars that keep a rhythm of their own.
    const Vec2 bright[] = {{0.12f, 0.9f}, {0.86f, 0.84f}, {0.2f, 0.62f},
                           {0.8f, 0.55f}, {0.1f, 0.3f},   {0.9f, 0.2f}};
    for (Vec2 at : bright) {
        Image& star = Dot("TwinkleStar", &field.gameObject(), "Particle/Spark", at, 46, kStar);
        star.gameObject().AddComponent<StarsScript>().isRandom = true;
    }

    // A shooting star now and then, high across the sky; none for a player who wants less motion.
    if (Comfort::ReducedMotion()) {
        // This early return skips the end of the function, so the field has to be put in its layer
        // here as well.
        if (sky) field.transform().SetSiblingIndex(sky->transform().GetSiblingIndex() + 1);
        return;
    }
    // Two empty markers give the flight its ends. The start at x = -0.1 lies left of the field, so
    // the star comes in from outside it.
    RectTransform& start = UiFactory::Element("ShootFrom", &field.gameObject());
    start.anchorMin = start.anchorMax = {-0.1f, 0.95f};
    RectTransform& end = UiFactory::Element("ShootTo", &field.gameObject());
    end.anchorMin = end.anchorMax = {0.7f, 0.7f};
    Image& shooting =
        Dot("ShootingStar", &field.gameObject(), "Glow", {-0.1f, 0.95f}, 40, kStar.WithAlpha(0.9f));
    auto& move = shooting.gameObject().AddComponent<MoveFromToAnimation>();
    move.StartPos = &start.gameObject();
    move.EndPos = &end.gameObject();
    // `speed` is the flight time in seconds and `Duration` the wait before it, so a round takes
    // about 6.4 s.
    move.speed = 1.4f;
    move.Duration = 5;
    move.isLoop = true;

    // Over the sky picture, under everything else.
    if (sky) field.transform().SetSiblingIndex(sky->transform().GetSiblingIndex() + 1);
}

void BuildBorders(GameObject& panel) {
    // x is both the side and the pivot: 0 hangs the bar from the left edge and 1 from the right.
    // With the 16 unit inset and a width of 6, a bar covers 16 to 22 units in from its edge.
    auto piece = [&](const char* name, float x, float y) -> Image& {
        Image& bar = UiFactory::CreateImage(name, &panel, "", kGold.WithAlpha(0.55f));
        bar.raycastTarget = false;
        RectTransform& rt = RectTransform::Of(bar);
        rt.anchorMin = rt.anchorMax = {x, y};
        // Inside the panel's edge, in its margin: centred on the edge they stood out of it.
        rt.pivot = {x, 0.5f};
        rt.anchoredPosition = {x == 0 ? 16.0f : -16.0f, 0};
        rt.sizeDelta = {6, 150};
        return bar;
    };
    auto& border = panel.AddComponent<AnimationBorder>();
    border.LeftImg1 = &piece("LeftImg1", 0, 0.7f);
    border.LeftImg2 = &piece("LeftImg2", 0, 0.3f);
    border.RightImg1 = &piece("RightImg1", 1, 0.7f);
    border.RightImg2 = &piece("RightImg2", 1, 0.3f);
    // Reduced motion: a shorter, slower slide.
    const bool calm = Comfort::ReducedMotion();
    // Max is the distance of a slide and Duration its time: 60 units in 1.6 s, or 20 in 3.2 s when
    // calm, about a sixth of the average speed.
    border.Max = calm ? 20 : 60;
    border.Duration = calm ? 3.2f : 1.6f;
}

}  // namespace

void MenuEffects::Build(GameObject& root) {
    BuildSky(root);
    // The play button's pop-in repeats for eight seconds: not for a player who wants less motion.
    const bool calm = Comfort::ReducedMotion();
    if (GameObject* play = Child(root, "ContainerUI/Startbutton"); play && !calm)
        play->AddComponent<AnimationFadeButtonControl>();
    if (GameObject* star = Child(root, "ContainerUI/ExploreButton/Icon"); star && !calm)
        star->AddComponent<AnimationStar>();
    // Each panel gets its own AnimationBorder and four bars, so hiding one panel pauses its
    // timeline alone.
    for (const char* path : {"SettingUI/Panel", "ScoreUI/Panel"}) {
        if (GameObject* panel = Child(root, path)) BuildBorders(*panel);
    }
}

}  // namespace nuxa
