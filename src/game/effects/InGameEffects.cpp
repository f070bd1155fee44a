/*
 * Adds the round's decorations to a canvas and HUD that already exist, finding HUD parts by name
 * and skipping those that are absent. Build needs round.Hud and round.Stage set, since it reads
 * through both without a check. The components get their settings here and do the moving
 * themselves; the hint is handed back to the caller still hidden.
 */
#include "game/effects/InGameEffects.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/effects/AnimationFinishLineUI.h"
#include "game/effects/AnimationStar.h"
#include "game/effects/TapToPlayScript.h"
#include "game/effects/UnscaleParticaleScript.h"
#include "game/play/IngameManagers.h"
#include "game/play/RoundHud.h"
#include "game/play/RoundStage.h"

namespace nuxa {
namespace {

constexpr Color kGold = Color::Hex(0xFFD45C);

// Takes no raycasts, so a picture laid over the play field does not catch touches meant for what
// lies beneath it.
Image& Picture(const std::string& name, GameObject* parent, std::string_view sprite, Vec2 offset, Vec2 size,
               Color color = Color::white()) {
    Image& image = UiFactory::CreateImage(name, parent, sprite, color);
    image.raycastTarget = false;
    image.preserveAspect = true;
    RectTransform& rt = RectTransform::Of(image);
    rt.sizeDelta = size;
    rt.anchoredPosition = offset;
    return image;
}

GameObject& BuildTapToPlay(GameObject& canvasRoot) {
    RectTransform& root = UiFactory::Element("TapToPlay", &canvasRoot);
    // Above the launch pad, so that the hand never hides the star.
    root.anchorMin = root.anchorMax = root.pivot = {0.5f, 0.5f};
    root.sizeDelta = {700, 560};
    root.anchoredPosition = {0, -60};
    GameObject* r = &root.gameObject();
    auto& hint = r->AddComponent<TapToPlayScript>();
    // Set before the two spots are made, because they take AlphaLow as their starting colour.
    hint.AlphaLow = kGold.WithAlpha(0.2f);
    hint.AlphaHigh = kGold;
    hint.Spote = &Picture("Spote", r, "Glow", {0, 40}, {220, 220}, hint.AlphaLow);
    hint.Spote2 = &Picture("Spote2", r, "Glow", {0, 40}, {220, 220}, hint.AlphaLow);
    // StartPos and EndPos are empty elements that mark the hand's path: from (60, -150) to (18,
    // -40), which is 42 units left and 110 up.
    hint.StartPos = &UiFactory::Element("StartPos", r).gameObject();
    RectTransform::Of(*hint.StartPos->GetComponent<RectTransform>()).anchoredPosition = {60, -150};
    hint.EndPos = &UiFactory::Element("EndPos", r).gameObject();
    RectTransform::Of(*hint.EndPos->GetComponent<RectTransform>()).anchoredPosition = {18, -40};
    // Same offset as StartPos, so the hand is already at the beginning of its path when the hint
    // appears.
    hint.Hand1 = &Picture("Hand1", r, "Icon/Hand", {60, -150}, {170, 170});
    Text& label = UiFactory::CreateText("TapToPlayText", r, "TAP TO PLAY", 60);
    label.color = kGold;
    label.shadow = true;
    label.raycastTarget = false;
    RectTransform::Of(label).sizeDelta = {700, 90};
    RectTransform::Of(label).anchoredPosition = {0, 210};
    r->SetActive(false);
    return *r;
}

// Does nothing when the HUD has no counter container or the container has no "FinishFlag" child.
void BuildFinishMark(IngameManagers& round) {
    if (!round.Hud->StartCountContener) return;
    Transform* flag = round.Hud->StartCountContener->transform().Find("FinishFlag");
    if (!flag) return;
    const RectTransform& f = RectTransform::Of(*flag->gameObject().GetComponent<RectTransform>());
    Image& mark = UiFactory::CreateImage("FinishMark", round.Hud->StartCountContener.Get(), "Icon/StarEmpty",
                                         kGold.WithAlpha(0.8f));
    mark.raycastTarget = false;
    RectTransform& rt = RectTransform::Of(mark);
    // Sharing the flag's anchors puts both positions in the same frame of reference, which the sum
    // below relies on.
    rt.anchorMin = f.anchorMin;
    rt.anchorMax = f.anchorMax;
    rt.pivot = {0.5f, 0.5f};
    rt.sizeDelta = {118, 118};
    // Moves from the flag's top-left corner to its middle: a flag 60 by 80 adds (30, -40). This
    // holds for a flag whose pivot is its top-left corner; another pivot needs another offset.
    rt.anchoredPosition = f.anchoredPosition + Vec2{f.sizeDelta.x / 2, -f.sizeDelta.y / 2};
    // 60 degrees per second is one full turn every 6 s.
    mark.gameObject().AddComponent<AnimationFinishLineUI>().rotateSpeed = 60;
    // Behind the flag.
    mark.transform().SetSiblingIndex(flag->GetSiblingIndex());
}

// Each half of the pulse takes 0.6 s, so the icon swings down and back in 1.2 s.
void BuildPulsingStar(IngameManagers& round) {
    if (!round.Hud->StartCountContener) return;
    if (Transform* icon = round.Hud->StartCountContener->transform().Find("StarCount/StarIcon"))
        icon->gameObject().AddComponent<AnimationStar>().Duration = 0.6f;
}

}  // namespace

GameObject& InGameEffects::Build(IngameManagers& round, GameObject& canvasRoot) {
    // The collect sparkle and (once the star exists, see the round watch) the star's trail go on
    // moving under the pause screen.
    auto& paused = canvasRoot.AddComponent<UnscaleParticaleScript>();
    if (round.Stage->FlashStars) paused.Partical1 = round.Stage->FlashStars->GetComponent<ParticleSystem>();
    GameObject& tap = BuildTapToPlay(canvasRoot);
    BuildFinishMark(round);
    BuildPulsingStar(round);
    return tap;
}

}  // namespace nuxa
