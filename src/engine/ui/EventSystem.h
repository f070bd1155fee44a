#pragma once
// Routes the pointer and the keyboard to the UI (an engine system that the first Canvas
// installs). It handles the frame's input in step 1; input that a system added after it applied
// later in step 1 (a script player, a test injector) is handled in step 7 instead, so its place
// among the systems does not lose presses. It
// also draws the UI (render layer 100), answers Input::IsPointerOverUI and is the ClickLocator
// of input scripts.
//
// Hit testing: the topmost element under the pointer wins (canvases by sortingOrder, then
// hierarchy order: later siblings and children on top). Elements that are hidden, clipped away
// by a RectMask2D, or under a CanvasGroup with blocksRaycasts off are not there at all. What
// counts as something the pointer hits: a graphic marked raycastTarget (panels and images block
// what lies below even when nothing handles the press) or a widget that accepts input now.
// From the element hit, the press goes to the nearest widget at or above it (a label's button).
//
// Touch targets (SetMinimumTarget): a press that hits no widget taking clicks goes to the
// nearest interactable widget on top whose area, grown around its centre to the minimum size,
// takes the point; what is drawn does not change. Off (0) by default.
//
// Clicks: a press and a release over the same interactable widget. A non-interactable widget
// gets nothing. A drag past the threshold that a scroll view takes cancels the click.
// Focus: a press selects the widget pressed (nothing, on empty space); an input field keeps
// the focus, and this frame's typing, until something else is selected.
//
// Process() is the whole behaviour for one frame of pointer and keys; OnInput feeds it from Input.
#include <optional>
#include <string>
#include <string_view>

#include "engine/app/EngineSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Engine;
class GameObject;
class PointerHandler;

struct PointerFrame {
    Vec2 position{};    // screen pixels, bottom-left origin
    bool down = false;  // pressed this frame
    bool held = false;  // down now
    bool up = false;    // released this frame
    std::string text;   // typed this frame
    int backspaces = 0;
    bool submit = false;  // Return
};

class EventSystem : public EngineSystem {
public:
    EventSystem();
    ~EventSystem() override;

    static EventSystem* current();
    // The smallest area that takes a widget's presses, in canvas units (0: the widget's own).
    static void SetMinimumTarget(float canvasUnits) { minimumTarget = canvasUnits > 0 ? canvasUnits : 0; }
    static float MinimumTarget() { return minimumTarget; }
    // Where a widget takes presses: its area, grown to the minimum target (pixels).
    static Rect TargetArea(const Rect& screen, float pixelsPerUnit);
    // The running engine's EventSystem, added to it when missing.
    static EventSystem& Install(Engine& engine);

    // Step 1: this frame's pointer and keys from Input.
    void OnInput() override;
    // Step 7: whatever input arrived after OnInput read it.
    void OnTweens() override;
    // The end of each tick: lays the UI out for what the tick changed (the drawing and the next
    // tick's input start from it).
    void OnFrameEnd() override;
    // The UI was laid out at the end of the current tick for the current screen size.
    bool LaidOutThisTick() const;

    // layOut: lay the UI out first (false when it is known to be current).
    void Process(const PointerFrame& frame, bool layOut = true);

    // The topmost element the pointer hits at a screen point, or null.
    GameObject* Raycast(Vec2 screen) const;
    bool IsPointerOver(Vec2 screen) const { return Raycast(screen) != nullptr; }
    // The widget a press at this point would go to (null: none, or it is not interactable).
    GameObject* ClickTargetAt(Vec2 screen) const;

    GameObject* selected() const;
    void SetSelected(GameObject* object);

    // Screen centre (bottom-left origin) of the active, interactable widget with this name, or
    // a path of names ("PauseUI/ContinueButton": the names of the widget and of objects above
    // it, in order); the topmost one when several match. Input scripts click through this.
    static std::optional<Vec2> LocateClickable(std::string_view nameOrPath);

    // Movement (pixels) before a press becomes a drag.
    float DragThreshold() const;

    // Unscaled time of the press before the one being handled now (anywhere on the screen, UI
    // or not); far in the past before there was one.
    static double PreviousPressTime() { return previousPressAt; }

private:
    void Press(Vec2 position);
    void Move(Vec2 position);
    void Release(Vec2 position);
    void SetHovered(Component* handler, Vec2 position);

    static PointerFrame ReadInput();

    static inline EventSystem* instance = nullptr;
    static inline float minimumTarget = 0;
    static inline double previousPressAt = -1e9, lastPressAt = -1e9;
    PointerFrame seen;
    int layerHandle = 0;
    Ref<Component> pressTarget;
    Ref<Component> dragTarget;
    Ref<Component> hovered;
    Ref<Component> selectedTarget;
    bool pressing = false;
    int64_t laidOutTick = -1;
    int laidOutWidth = 0, laidOutHeight = 0;
    bool dragging = false;
    Vec2 pressPosition{};
    Vec2 lastPosition{};
};

}  // namespace nuxa
