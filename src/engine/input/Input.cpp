/*
 * Queues raw pointer, key and text events and turns them, tick by tick, into one state for game
 * code to read. Push and PushRecorded only append to the pending list; BeginFrameOnce clears the
 * marks of the last frame when the tick is new, then ApplyPending plays the due events through
 * Apply and keeps the others in order. The feed of a replay runs before the pending events are
 * taken, and the listener of a recorder hears of an event only once it has been applied.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>

#include "engine/time/Time.h"

namespace nuxa {
namespace {

// Tab must stay the last KeyCode: the key arrays are sized from it.
constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::Tab) + 1;

// One pressed pointer. It lives from its press to the end of the frame of its release, so `ended`
// can be read for one whole frame before NewFrame removes it.
struct Finger {
    int id = 0;
    Vec2 position{};
    Vec2 framePosition{};  // where it was when the frame began
    bool held = false;
    bool began = false;
    bool ended = false;
};

// Everything Reset forgets. The hooks below stand outside it and so survive a Reset.
struct State {
    std::vector<InputEvent> pending;
    std::vector<Finger> fingers;  // held, or released this frame; in order of pressing
    Vec2 pointer{};               // last known position of finger 0 (the mouse, also when up)
    std::array<bool, kKeyCount> held{}, down{}, up{}, taken{};
    std::string text;
    int64_t frame = -1;
    int call = 0;  // BeginFrameOnce calls in this tick so far
};

State& S() {
    static State state;
    return state;
}

bool (*pointerOverUiTest)(Vec2) = nullptr;
Input::AppliedListener appliedListener = nullptr;
Input::ReplayFeed replayFeed = nullptr;
bool (*textFocusTest)() = nullptr;

// Clamps to the last slot, so a value beyond the enum cannot index outside the arrays; it counts
// as Tab.
size_t KeyIndex(KeyCode key) {
    return std::min(static_cast<size_t>(key), kKeyCount - 1);
}

// The pointer leads into the `fingers` vector: adding or erasing a finger makes it invalid.
Finger* FindFinger(int id) {
    for (Finger& f : S().fingers) {
        if (f.id == id) return &f;
    }
    return nullptr;
}

const Finger* Finger0() {
    return FindFinger(0);
}

// Drops released fingers and the one-frame marks, but leaves `held` alone, since a key stays down
// until its KeyUp. Taking framePosition here makes deltaPosition the travel within one frame.
void NewFrame() {
    State& s = S();
    std::erase_if(s.fingers, [](const Finger& f) { return f.ended; });
    for (Finger& f : s.fingers) {
        f.began = false;
        f.framePosition = f.position;
    }
    s.down.fill(false);
    s.up.fill(false);
    s.taken.fill(false);
    s.text.clear();
}

// False when the event must wait for the next frame: it would undo, within one frame, a press
// made in this frame.
bool Apply(const InputEvent& e) {
    State& s = S();
    switch (e.type) {
        case InputEvent::Type::PointerDown: {
            Finger* f = FindFinger(e.finger);
            // The released finger is still listed for this frame; a new press under the same id
            // waits until NewFrame has removed it.
            if (f && f->ended) return false;
            if (e.finger == 0) s.pointer = e.position;
            if (f) {
                f->position = e.position;  // a second down without an up: a move
                return true;
            }
            s.fingers.push_back({e.finger, e.position, e.position, true, true, false});
            return true;
        }
        case InputEvent::Type::PointerMove: {
            Finger* f = FindFinger(e.finger);
            if (f && f->ended) return false;
            if (e.finger == 0) s.pointer = e.position;
            if (f) f->position = e.position;
            return true;
        }
        case InputEvent::Type::PointerUp: {
            Finger* f = FindFinger(e.finger);
            // Down and up pushed before tick 10 give Began in tick 10; the up waits here and gives
            // Ended in tick 11.
            if (f && f->began) return false;
            if (e.finger == 0) s.pointer = e.position;
            if (f && f->held) {
                f->position = e.position;
                f->held = false;
                f->ended = true;
            }
            return true;
        }
        case InputEvent::Type::KeyDown: {
            const size_t k = KeyIndex(e.key);
            if (s.up[k]) return false;
            // A repeated KeyDown while the key is held sets nothing, so key repeat gives one
            // GetKeyDown.
            if (!s.held[k]) s.held[k] = s.down[k] = true;
            return true;
        }
        case InputEvent::Type::KeyUp: {
            const size_t k = KeyIndex(e.key);
            if (s.down[k]) return false;
            if (s.held[k]) {
                s.held[k] = false;
                s.up[k] = true;
            }
            return true;
        }
        case InputEvent::Type::Text:
            s.text += e.text;
            return true;
    }
    return true;
}

bool SameSource(const InputEvent& a, const InputEvent& b) {
    const bool aKey = a.type == InputEvent::Type::KeyDown || a.type == InputEvent::Type::KeyUp;
    const bool bKey = b.type == InputEvent::Type::KeyDown || b.type == InputEvent::Type::KeyUp;
    if (aKey != bKey) return false;
    return aKey ? a.key == b.key : a.finger == b.finger;
}

// An event whose tick has already passed is due too, so a late one is applied rather than lost.
bool Due(const InputEvent& e, int64_t tick) {
    return e.time < 0 || Time::TickAt(e.time) <= tick;
}

void ApplyPending(int64_t tick) {
    State& s = S();
    // Counted even when nothing is pending, because recorder and replay must number the calls
    // alike.
    const int call = s.call++;
    // Must come before the swap: what the feed pushes is then applied in this same call.
    if (replayFeed) replayFeed(tick, call);
    std::vector<InputEvent> events;
    events.swap(s.pending);
    std::vector<InputEvent> later;
    for (const InputEvent& e : events) {
        // Once one event of a finger or key waits, the rest of that source waits behind it.
        const bool blocked =
            e.type != InputEvent::Type::Text &&
            std::any_of(later.begin(), later.end(), [&](const InputEvent& w) { return SameSource(w, e); });
        // The order of the tests matters: Apply changes the state, so it may run only for an event
        // that is neither blocked nor early.
        if (blocked || !Due(e, tick) || !Apply(e)) {
            later.push_back(e);
        } else if (appliedListener) {
            appliedListener(e, tick, call);
        }
    }
    // Events pushed by callbacks while applying (none today) stay behind the deferred ones.
    later.insert(later.end(), s.pending.begin(), s.pending.end());
    s.pending = std::move(later);
}

Touch MakeTouch(const Finger& f) {
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    t.deltaPosition = f.position - f.framePosition;
    // A press moved within its first frame still reports Began with no delta. Later, a finger that
    // starts the frame at x 100 and is released at x 130 reports Ended with a delta of 30, not
    // Moved.
    if (f.began) {
        t.phase = TouchPhase::Began;
        t.deltaPosition = {};
    } else if (f.ended) {
        t.phase = TouchPhase::Ended;
    } else if (f.position != f.framePosition) {
        t.phase = TouchPhase::Moved;
    } else {
        t.phase = TouchPhase::Stationary;
    }
    return t;
}

}  // namespace

// Includes fingers released in this frame, so a loop over the touches also meets their Ended
// phase.
int Input::touchCount() {
    return static_cast<int>(S().fingers.size());
}

Touch Input::GetTouch(int index) {
    const auto& fingers = S().fingers;
    // A bad index gives a Canceled touch instead of reading past the list.
    if (index < 0 || static_cast<size_t>(index) >= fingers.size()) {
        Touch none;
        none.phase = TouchPhase::Canceled;
        return none;
    }
    return MakeTouch(fingers[static_cast<size_t>(index)]);
}

bool Input::GetMouseButtonDown(int button) {
    const Finger* f = Finger0();
    return button == 0 && f && f->began;
}

bool Input::GetMouseButton(int button) {
    const Finger* f = Finger0();
    return button == 0 && f && f->held;
}

bool Input::GetMouseButtonUp(int button) {
    const Finger* f = Finger0();
    return button == 0 && f && f->ended;
}

Vec2 Input::mousePosition() {
    return S().pointer;
}

bool Input::GetKeyDown(KeyCode key) {
    return S().down[KeyIndex(key)];
}
bool Input::GetKey(KeyCode key) {
    return S().held[KeyIndex(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return S().up[KeyIndex(key)];
}
// `taken` is cleared with `up` in NewFrame, so each release can be taken once, by whoever asks
// first.
bool Input::TakeKeyUp(KeyCode key) {
    State& s = S();
    const size_t i = KeyIndex(key);
    if (!s.up[i] || s.taken[i]) return false;
    s.taken[i] = true;
    return true;
}

const std::string& Input::inputString() {
    return S().text;
}

bool Input::IsPointerOverUI() {
    return pointerOverUiTest && pointerOverUiTest(S().pointer);
}

void Input::SetPointerOverUITest(bool (*test)(Vec2 position)) {
    pointerOverUiTest = test;
}

bool Input::IsTextFocused() {
    return textFocusTest && textFocusTest();
}

void Input::SetTextFocusTest(bool (*test)()) {
    textFocusTest = test;
}

void Input::Push(const InputEvent& event) {
    // During a replay live events are dropped here, so only the recorded ones reach the state.
    if (!replayFeed) S().pending.push_back(event);
}

void Input::PushRecorded(const InputEvent& event) {
    InputEvent now = event;
    now.time = -1;  // its tick is now
    S().pending.push_back(now);
}

// Starts a new frame on every call, even for the same number, unlike BeginFrameOnce.
void Input::BeginFrame(int64_t frame) {
    NewFrame();
    S().frame = frame;
    S().call = 0;
    ApplyPending(frame);
}

void Input::BeginFrameOnce(int64_t frame) {
    State& s = S();
    // Only the first call of a tick clears the marks. Clearing them again would hide a press from
    // systems that read it after a second call.
    if (s.frame != frame) {
        s.frame = frame;
        s.call = 0;
        NewFrame();
    }
    ApplyPending(frame);
}

void Input::SetAppliedListener(AppliedListener listener) {
    appliedListener = listener;
}

void Input::SetReplayFeed(ReplayFeed feed) {
    replayFeed = feed;
}

void Input::Reset() {
    // `frame` goes back to -1, so the next BeginFrameOnce with a tick from 0 up starts a new
    // frame.
    S() = State{};
}

}  // namespace nuxa
