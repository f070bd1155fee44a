#pragma once
// Turns gestures (tap, swipe, key press, text) into the raw events of the ticks they span and
// pushes one tick's worth into Input on each Pump (call it in step 1, before
// Input::BeginFrameOnce). Pointer gestures play one after another, as do key gestures; text goes
// out on the next Pump. Positions are screen pixels, origin bottom left.
#include <deque>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace nuxa {

enum class SwipeDirection { Left, Right };

class GestureQueue {
public:
    // Down in the first tick, up in the next.
    void Tap(Vec2 position);
    // Down in the first tick, moves spread over `moveFrames` ticks, up in the tick after.
    void Swipe(Vec2 from, Vec2 to, int moveFrames = 3);
    // Single pointer steps, one tick each.
    void Press(Vec2 position);
    void MoveTo(Vec2 position);
    void Release(Vec2 position);
    // Key down in the first tick, up in the next.
    void Key(KeyCode key);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void Text(std::string utf8);

    // Pushes the events of the next tick of every gesture lane (the platform's desktop stand-ins
    // pump once a displayed frame instead).
    void Pump();
    bool Idle() const { return pointer.empty() && keys.empty() && text.empty(); }
    void Clear();

    // The screen's centre and the travel of a default swipe (a third of the screen's width).
    static Vec2 ScreenCentre();
    static float SwipeTravel();

private:
    using Frame = std::vector<InputEvent>;
    static InputEvent PointerEvent(InputEvent::Type type, Vec2 position);
    static InputEvent KeyEvent(InputEvent::Type type, KeyCode key);

    std::deque<Frame> pointer, keys, text;
};

}  // namespace nuxa
