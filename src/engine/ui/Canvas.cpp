/*
 * Keeps the list of enabled canvases and fits a canvas to the screen. OnEnable and OnDisable
 * maintain the list, Sorted hands out an ordered copy of it, and FitToScreen sets the scale and
 * the root rectangle that the children are laid out in.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace nuxa {
namespace {

std::vector<Canvas*>& Active() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

long long nextCreation = 0;

}  // namespace

float Canvas::ScaleFor(int screenWidth, int screenHeight) {
    // A screen without area gets scale 1, which keeps FitToScreen from dividing by zero.
    if (screenWidth <= 0 || screenHeight <= 0) return 1;
    return std::min(screenWidth / kReferenceResolution.x, screenHeight / kReferenceResolution.y);
}

std::vector<Canvas*> Canvas::Sorted() {
    std::vector<Canvas*> sorted = Active();
    std::stable_sort(sorted.begin(), sorted.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationIndex < b->creationIndex;
    });
    return sorted;
}

void Canvas::FitToScreen(int screenWidth, int screenHeight) {
    scale = ScaleFor(screenWidth, screenHeight);
    // At 540 x 1200 the scale is min(0.5, 0.625) = 0.5, so the canvas is 1080 x 2400 units.
    size = {screenWidth / scale, screenHeight / scale};
    RectTransform* rt = GetComponent<RectTransform>();
    Transform& t = transform();
    t.localPosition = {screenWidth * 0.5f, screenHeight * 0.5f, 0};
    t.localScale = {scale, scale, 1};
    t.localEulerAngles = {};
    if (rt) {
        rt->pivot = {0.5f, 0.5f};
        rt->laidOutSize = size;
        // In screen pixels, while laidOutSize is in canvas units.
        rt->laidOutScreenRect = {0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    }
}

void Canvas::Awake() {
    creationIndex = nextCreation++;
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
    // Without a running engine the canvas still works as a component, but no EventSystem is
    // installed.
    if (Engine::CurrentOrNull()) EventSystem::Install(Engine::Current());
}

void Canvas::OnEnable() {
    auto& active = Active();
    if (std::find(active.begin(), active.end(), this) == active.end()) active.push_back(this);
}

void Canvas::OnDisable() {
    std::erase(Active(), this);
}

}  // namespace nuxa
