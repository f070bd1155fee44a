#pragma once
// Per-tick input state read by game code (main thread). Platforms and input scripts push raw
// events at any time, stamped with when they happened; step 1 of the tick (the InputSystem)
// applies those whose time has come, so a whole tick sees one consistent state and an event
// lands in the same tick at any display rate. Positions are screen pixels, origin at the bottom left, y up.
// Touch 0 is the first finger, or the mouse's left button on a desktop.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace nuxa {

enum class KeyCode {
    None,
    Escape,
    Space,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Return,
    Backspace,
    Delete,
    Home,
    End,
    Tab
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{};
    Vec2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text };
    Type type = Type::PointerDown;
    int finger = 0;
    Vec2 position{};
    KeyCode key = KeyCode::None;
    std::string text;  // UTF-8, for Type::Text
    // When it happened, in tick time (seconds): it is applied in the tick whose span covers that
    // time, or in the next tick when that one has passed. Negative: in the next tick.
    double time = -1;
};

class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);
    // Mouse-style view of touch 0: button 0 only.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);  // Escape here is the back key
    // GetKeyUp for the first caller of the frame only: a screen that acts on the back key takes
    // it, so one release closes one layer. GetKeyUp still sees the release.
    static bool TakeKeyUp(KeyCode key);
    // Text typed this frame (UTF-8).
    static const std::string& inputString();

    // True while the pointer is over an active UI element that takes pointer input. The UI sets
    // the test it uses (EventSystem); without a UI it is false.
    static bool IsPointerOverUI();
    static void SetPointerOverUITest(bool (*test)(Vec2 position));
    // True while a text field has the focus: keys then type instead of steering (the platform
    // makes no taps or swipes from Space and the arrows). Set by the UI like the test above.
    static bool IsTextFocused();
    static void SetTextFocusTest(bool (*test)());

    // Raw events from a platform or a script, applied at the input step of their tick.
    static void Push(const InputEvent& event);
    // Step 1: applies the pushed events that are due by tick `frame` to this tick's state.
    // A release that would land in the tick of its press waits for the next tick (likewise a
    // key's up after its down), so every press is seen as Began and then Ended. Once one event
    // of a finger or key waits, the later ones of that finger or key wait behind it.
    static void BeginFrame(int64_t frame);
    // BeginFrame once per tick: a later call in the same tick only applies the events pushed
    // since, so several input systems may each call it in step 1.
    static void BeginFrameOnce(int64_t frame);
    // Recording and replaying a round. `call` counts the BeginFrameOnce calls within a tick from
    // 0, since input systems read Input between them.
    // Called with every event as it is applied (a recorder); null: none.
    using AppliedListener = void (*)(const InputEvent& event, int64_t tick, int call);
    static void SetAppliedListener(AppliedListener listener);
    // While a replay runs: Push drops what live sources (platform, scripts, the bot) send, and
    // the feed is asked for each call's events, which it hands to PushRecorded. Null: live input.
    using ReplayFeed = void (*)(int64_t tick, int call);
    static void SetReplayFeed(ReplayFeed feed);
    static void PushRecorded(const InputEvent& event);
    // Forgets all state and pending events (new engine, tests); the pointer-over-UI test stays.
    static void Reset();
};

}  // namespace nuxa
