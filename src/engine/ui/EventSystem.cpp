/*
 * Turns pointer and key state into calls on PointerHandler widgets. OnInput and OnTweens read
 * Input and pass a PointerFrame to Process, which runs Press, Move and Release as the frame
 * demands and then hands the typing to the selected InputField. Those steps hit-test the nodes of
 * UiTree::Build and walk up the parents to a handler. The press, drag, hover and selection targets
 * stay in Ref fields between frames. Hit testing needs a current layout, which OnFrameEnd leaves
 * behind for the next tick's input.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/ClickLocator.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderLayers.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiTree.h"

namespace nuxa {
namespace {

constexpr int kUiLayerOrder = 100;

PointerHandler* AsHandler(Component* c) {
    return c ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

// A raycastTarget graphic counts even with no handler beside it, which is how a plain panel
// blocks; a handler counts only while it accepts the pointer.
bool TakesPointer(const GameObject& object) {
    for (const auto& c : object.Components()) {
        if (!c->IsAlive() || !c->enabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->raycastTarget) return true;
        if (auto* h = dynamic_cast<PointerHandler*>(c.get());
            h && (h->WantsClicks() || h->WantsDrag()) && h->AcceptsPointer())
            return true;
    }
    return false;
}

// An element with no area cannot be hit, and one cut by a clip is hit only where the clip still
// shows it.
bool Inside(const UiNode& node, Vec2 p) {
    if (node.screen.width <= 0 || node.screen.height <= 0 || !node.screen.Contains(p)) return false;
    return !node.clip || node.clip->Contains(p);
}

// The nearest component at or above `from` that takes clicks (or drags), whether or not it
// accepts input now: a disabled button still keeps its press from reaching its parents.
Component* FindHandler(GameObject* from, bool drag) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject().Components()) {
            if (!c->IsAlive() || !c->enabled()) continue;
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h && (drag ? h->WantsDrag() : h->WantsClicks())) return c.get();
        }
    }
    return nullptr;
}

// Stricter than FindHandler: it looks at this object alone, not its parents, and the widget must
// accept the pointer now.
bool TakesClicksNow(const GameObject& object) {
    for (const auto& c : object.Components()) {
        if (!c->IsAlive() || !c->enabled()) continue;
        auto* h = dynamic_cast<PointerHandler*>(c.get());
        if (h && h->WantsClicks() && h->AcceptsPointer()) return true;
    }
    return false;
}

// Squared distance from the point to the rectangle, 0 inside it; enough for comparing. For x 100,
// width 50 and a point at x 160, dx is max(-60, 0, 10) = 10; with dy 3 the result is 109.
float DistanceTo(const Rect& r, Vec2 p) {
    const float dx = std::max({r.x - p.x, 0.0f, p.x - (r.x + r.width)});
    const float dy = std::max({r.y - p.y, 0.0f, p.y - (r.y + r.height)});
    return dx * dx + dy * dy;
}

// Nodes run from bottom to top, so the reverse scan stops at the topmost element. The result may
// be a plain graphic; callers look for its widget with FindHandler.
const UiNode* Hit(const std::vector<UiNode>& nodes, Vec2 p) {
    const UiNode* direct = nullptr;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (it->blocksRaycasts && Inside(*it, p) && TakesPointer(*it->object)) {
            direct = &*it;
            break;
        }
    }
    if (EventSystem::MinimumTarget() <= 0) return direct;
    // A direct hit on a widget, even a disabled one, beats any grown neighbour.
    if (direct && FindHandler(direct->object, false)) return direct;
    // Only widgets drawn over what the point hit: a dialog's backdrop keeps the grown targets
    // of the screen under it from taking presses.
    const UiNode* nearest = nullptr;
    float nearestDistance = 0;
    // With no direct hit the search covers all nodes. Otherwise it starts at the hit node, since
    // later nodes are drawn above it.
    for (size_t i = direct ? static_cast<size_t>(direct - nodes.data()) : 0; i < nodes.size(); ++i) {
        const UiNode& node = nodes[i];
        if (!node.blocksRaycasts || node.screen.width <= 0 || node.screen.height <= 0) continue;
        if (node.clip && !node.clip->Contains(p)) continue;
        if (!EventSystem::TargetArea(node.screen, node.pixelsPerUnit).Contains(p)) continue;
        if (!TakesClicksNow(*node.object)) continue;
        const float distance = DistanceTo(node.screen, p);
        // Measured to the widget's real area, not the grown one, so where two grown areas overlap
        // the closer widget wins. On a tie the earlier node stays.
        if (!nearest || distance < nearestDistance) nearest = &node, nearestDistance = distance;
    }
    return nearest ? nearest : direct;
}

// Applied after FindHandler, so a disabled widget gives null instead of letting the search go on
// to its parents.
Component* Usable(Component* c) {
    PointerHandler* h = AsHandler(c);
    return h && h->AcceptsPointer() ? c : nullptr;
}

// Empty parts are dropped: "/A//B/" gives A and B. An empty path gives no parts, which MatchesPath
// rejects.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > start) parts.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

// The last part must be the object's own name; the others must appear among its ancestors in
// order, with gaps allowed. "PauseUI/ContinueButton" matches through a "Panel" in between: next
// starts at 1, Panel leaves it, PauseUI brings it to 0.
bool MatchesPath(const GameObject& object, const std::vector<std::string_view>& parts) {
    if (parts.empty() || object.name != parts.back()) return false;
    size_t next = parts.size() - 1;  // parts[0..next) still to find among the ancestors, nearest first
    for (Transform* t = object.transform().parent(); t && next > 0; t = t->parent()) {
        if (t->gameObject().name == parts[next - 1]) --next;
    }
    return next == 0;
}

}  // namespace

EventSystem::EventSystem() {
    instance = this;
    layerHandle = RenderLayers::Add(kUiLayerOrder, [](Renderer& r) { UiPainter::Draw(r); });
    // The tests read the static instance instead of capturing this, so they answer for whichever
    // system was constructed last.
    Input::SetPointerOverUITest([](Vec2 p) { return instance && instance->IsPointerOver(p); });
    Input::SetTextFocusTest([] {
        auto* field = instance ? dynamic_cast<InputField*>(instance->selectedTarget.Get()) : nullptr;
        return field && field->isActiveAndEnabled() && field->isFocused();
    });
    ClickLocator::Set(&EventSystem::LocateClickable);
}

EventSystem::~EventSystem() {
    RenderLayers::Remove(layerHandle);
    // Only the current instance clears the shared hooks; if a newer system has replaced this one,
    // its hooks stay.
    if (instance == this) {
        instance = nullptr;
        Input::SetPointerOverUITest(nullptr);
        Input::SetTextFocusTest(nullptr);
        ClickLocator::Clear();
    }
}

EventSystem* EventSystem::current() {
    return instance;
}

// With a minimum of 88 units at 0.5 pixels per unit, least is 44: a 30 x 60 pixel widget takes
// presses in 44 x 60 around the same centre. Larger sides are not shrunk.
Rect EventSystem::TargetArea(const Rect& screen, float pixelsPerUnit) {
    const float least = minimumTarget * pixelsPerUnit;
    const float w = std::max(screen.width, least), h = std::max(screen.height, least);
    const Vec2 c = screen.center();
    return {c.x - w / 2, c.y - h / 2, w, h};
}

EventSystem& EventSystem::Install(Engine& engine) {
    if (auto* existing = engine.GetSystem<EventSystem>()) return *existing;
    return engine.AddSystem<EventSystem>();
}

// 1.5% of the shorter screen side, but at least 8 pixels: 1080 x 1920 gives 16.2, while a 400
// pixel side would give 6 and so uses 8.
float EventSystem::DragThreshold() const {
    return std::max(8.0f, 0.015f * std::min(Application::ScreenWidth(), Application::ScreenHeight()));
}

PointerFrame EventSystem::ReadInput() {
    PointerFrame frame;
    frame.position = Input::mousePosition();
    frame.down = Input::GetMouseButtonDown(0);
    frame.held = Input::GetMouseButton(0);
    frame.up = Input::GetMouseButtonUp(0);
    frame.text = Input::inputString();
    frame.backspaces = Input::GetKeyDown(KeyCode::Backspace) ? 1 : 0;
    frame.submit = Input::GetKeyDown(KeyCode::Return);
    return frame;
}

void EventSystem::OnInput() {
    Input::BeginFrameOnce(Time::frameCount);
    // Kept so that OnTweens can tell what was added to Input after this read.
    seen = ReadInput();
    // The layout made at the end of the last tick still holds: nothing has run since but input.
    const bool laidOut = laidOutTick == Time::frameCount - 1 && laidOutWidth == Application::ScreenWidth() &&
                         laidOutHeight == Application::ScreenHeight();
    Process(seen, !laidOut);
}

// Builds a frame holding only the difference from seen, so that a press or key already handled in
// OnInput is not handled twice.
void EventSystem::OnTweens() {
    const PointerFrame now = ReadInput();
    PointerFrame late;
    late.position = now.position;
    // Copied whole, not as a difference: Process ends a running press when held is false.
    late.held = now.held;
    late.down = now.down && !seen.down;
    late.up = now.up && !seen.up;
    late.backspaces = now.backspaces > seen.backspaces ? now.backspaces - seen.backspaces : 0;
    late.submit = now.submit && !seen.submit;
    // If seen.text is "ab" and the text is now "abc", only "c" is passed on.
    if (now.text.size() > seen.text.size() && now.text.starts_with(seen.text))
        late.text = now.text.substr(seen.text.size());
    // Movement alone matters only during a press; without one, Process makes no use of the
    // position.
    const bool moved = pressing && now.position != seen.position;
    if (late.down || late.up || late.backspaces || late.submit || !late.text.empty() || moved) {
        seen = now;
        // Lays out again, since the systems that ran after OnInput may have changed the UI.
        Process(late, true);
    }
}

void EventSystem::OnFrameEnd() {
    UiTree::LayOut();
    laidOutTick = Time::frameCount;
    laidOutWidth = Application::ScreenWidth();
    laidOutHeight = Application::ScreenHeight();
}

bool EventSystem::LaidOutThisTick() const {
    return laidOutTick == Time::frameCount && laidOutWidth == Application::ScreenWidth() &&
           laidOutHeight == Application::ScreenHeight();
}

GameObject* EventSystem::Raycast(Vec2 screen) const {
    const auto nodes = UiTree::Build();
    const UiNode* hit = Hit(nodes, screen);
    return hit ? hit->object : nullptr;
}

GameObject* EventSystem::ClickTargetAt(Vec2 screen) const {
    Component* c = Usable(FindHandler(Raycast(screen), false));
    return c ? &c->gameObject() : nullptr;
}

GameObject* EventSystem::selected() const {
    Component* c = selectedTarget.Get();
    return c ? &c->gameObject() : nullptr;
}

// Selects the first live component on the object that wants clicks; an object without one clears
// the selection, as null does.
void EventSystem::SetSelected(GameObject* object) {
    Component* next = nullptr;
    if (object) {
        for (const auto& c : object->Components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (c->IsAlive() && h && h->WantsClicks()) {
                next = c.get();
                break;
            }
        }
    }
    Component* previous = selectedTarget.Get();
    // Pressing the focused widget again causes no deselect and select, so an input field's edit is
    // not interrupted.
    if (previous == next) return;
    selectedTarget = next;
    if (PointerHandler* h = AsHandler(previous)) h->OnDeselect();
    // OnDeselect may itself have changed the selection; then next is no longer selected and gets
    // no OnSelect.
    if (PointerHandler* h = AsHandler(next); h && selectedTarget.Get() == next) h->OnSelect();
}

void EventSystem::SetHovered(Component* handler, Vec2 position) {
    Component* previous = hovered.Get();
    if (previous == handler) return;
    const PointerEventData e{position, pressPosition, {}};
    // Stored before the callbacks, so code they run sees the new hover state.
    hovered = handler;
    if (PointerHandler* h = AsHandler(previous)) h->OnPointerExit(e);
    if (PointerHandler* h = AsHandler(handler)) h->OnPointerEnter(e);
}

void EventSystem::Process(const PointerFrame& frame, bool layOut) {
    if (layOut) UiTree::LayOut();
    // A field that was hidden or switched off loses the focus (it ends its edit when disabled).
    if (Component* sel = selectedTarget.Get(); sel && !sel->isActiveAndEnabled()) SetSelected(nullptr);

    if (frame.down) {
        // A new press while one is still open means its release was not seen; the old one is ended
        // at its last known position first.
        if (pressing) Release(lastPosition);
        Press(frame.position);
    }
    // Also runs on the release frame, so a fast swipe can pass the drag threshold and cancel the
    // click before Release looks at it.
    if (pressing && (frame.held || frame.up)) Move(frame.position);
    // Not being held ends the press too, in case no up was reported.
    if (pressing && (frame.up || !frame.held)) Release(frame.position);

    // Read after the pointer is handled, so typing goes to the field selected by this frame's
    // press.
    if (auto* field = dynamic_cast<InputField*>(selectedTarget.Get())) {
        field->ProcessTyping(frame.text, frame.backspaces, frame.submit);
    }
}

void EventSystem::Press(Vec2 position) {
    // Must shift before OnPointerDown below: Button reads PreviousPressTime there and needs the
    // earlier press, not this one.
    previousPressAt = lastPressAt;
    lastPressAt = Time::unscaledTimeExact;
    GameObject* hit = Raycast(position);
    pressing = true;
    dragging = false;
    pressPosition = lastPosition = position;
    Component* press = Usable(FindHandler(hit, false));
    pressTarget = press;
    dragTarget = Usable(FindHandler(hit, true));
    SetSelected(press ? &press->gameObject() : nullptr);
    const PointerEventData e{position, position, {}};
    SetHovered(press, position);
    // Read again from the Ref, because the selection and hover callbacks have run since it was
    // set.
    if (PointerHandler* h = AsHandler(pressTarget.Get())) h->OnPointerDown(e);
    PointerHandler* drag = AsHandler(dragTarget.Get());
    // Handlers without a threshold begin their drag on the press itself; others wait for Move.
    if (drag && !drag->UsesDragThreshold()) {
        dragging = true;
        drag->OnBeginDrag(e);
    }
}

void EventSystem::Move(Vec2 position) {
    // The delta must be taken before lastPosition is overwritten on the next line.
    const PointerEventData e{position, pressPosition, position - lastPosition};
    lastPosition = position;
    PointerHandler* drag = AsHandler(dragTarget.Get());
    // Measured from where the press began, so slow movement over many frames still adds up to a
    // drag.
    if (!dragging && drag && Vec2::Distance(position, pressPosition) >= DragThreshold()) {
        dragging = true;
        drag->OnBeginDrag(e);
        // The drag belongs to someone else (a scroll view under a button): no click.
        if (pressTarget.Get() != dragTarget.Get()) {
            // The pressed widget gets its up here, and with pressTarget then empty Release sends
            // it neither a second up nor a click.
            if (PointerHandler* press = AsHandler(pressTarget.Get())) press->OnPointerUp(e);
            pressTarget.Reset();
        }
    }
    if (dragging && drag) drag->OnDrag(e);
    // Sliding off a pressed button lets it go visually; sliding back presses it again.
    Component* press = pressTarget.Get();
    Component* under = Usable(FindHandler(Raycast(position), false));
    SetHovered(press && under == press ? press : nullptr, position);
}

void EventSystem::Release(Vec2 position) {
    const PointerEventData e{position, pressPosition, position - lastPosition};
    Component* press = pressTarget.Get();
    if (PointerHandler* h = AsHandler(press)) {
        h->OnPointerUp(e);
        // Hit-tested again after OnPointerUp, which may have moved or hidden things; the click
        // needs the same widget under the pointer and still in pressTarget.
        Component* under = Usable(FindHandler(Raycast(position), false));
        if (under == press && pressTarget.Get() == press) h->OnPointerClick(e);
    }
    if (dragging) {
        if (PointerHandler* d = AsHandler(dragTarget.Get())) d->OnEndDrag(e);
    }
    SetHovered(nullptr, position);
    pressTarget.Reset();
    dragTarget.Reset();
    pressing = dragging = false;
}

// Goes through the nodes topmost first and returns the first point where a press would really
// reach a matching widget.
std::optional<Vec2> EventSystem::LocateClickable(std::string_view nameOrPath) {
    if (!instance) return std::nullopt;
    const auto parts = SplitPath(nameOrPath);
    const auto nodes = UiTree::Build();
    std::optional<Vec2> covered;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (!MatchesPath(*it->object, parts)) continue;
        Component* target = nullptr;
        for (const auto& c : it->object->Components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (c->IsAlive() && c->enabled() && h && h->WantsClicks() && h->AcceptsPointer()) {
                target = c.get();
                break;
            }
        }
        if (!target || !it->blocksRaycasts) continue;
        Rect r = it->screen;
        if (it->clip) {
            const float x0 = std::max(r.x, it->clip->x), y0 = std::max(r.y, it->clip->y);
            const float x1 = std::min(r.x + r.width, it->clip->x + it->clip->width);
            const float y1 = std::min(r.y + r.height, it->clip->y + it->clip->height);
            // A widget spanning x 0 to 200 under a clip from 50 to 120 becomes x 50, width 70.
            // With no overlap the size is zero or negative and the widget is skipped below.
            r = {x0, y0, x1 - x0, y1 - y0};
        }
        if (r.width <= 0 || r.height <= 0) continue;
        // The centre first; if something lies over it, another point of the widget that a
        // finger could still reach.
        static constexpr float kTries[][2] = {{0.5f, 0.5f},   {0.25f, 0.5f},  {0.75f, 0.5f},
                                              {0.5f, 0.25f},  {0.5f, 0.75f},  {0.15f, 0.15f},
                                              {0.85f, 0.15f}, {0.15f, 0.85f}, {0.85f, 0.85f}};
        for (const auto& t : kTries) {
            const Vec2 p{r.x + r.width * t[0], r.y + r.height * t[1]};
            // Uses the same lookup as Press, grown touch targets included.
            if (Usable(FindHandler(Hit(nodes, p) ? Hit(nodes, p)->object : nullptr, false)) == target)
                return p;
        }
        // Remembers the topmost match whose tried points are all covered, but keeps looking for a
        // reachable one lower down; this centre is returned only if none turns up.
        if (!covered) covered = r.center();
    }
    return covered;
}

}  // namespace nuxa
