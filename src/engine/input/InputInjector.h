#pragma once
// Test input through the real input path: engine.AddSystem<InputInjector>(), then queue gestures
// and step frames. Each gesture's events reach Input in step 1 of the ticks that follow (a tap:
// down in the next tick, up in the one after). Positions are screen pixels, origin bottom
// left; without one a gesture happens at the screen's centre.
#include <string>
#include <string_view>

#include "engine/app/EngineSystem.h"
#include "engine/input/GestureQueue.h"

namespace nuxa {

class InputInjector final : public EngineSystem {
public:
    void Tap() { queue.Tap(GestureQueue::ScreenCentre()); }
    void Tap(Vec2 position) { queue.Tap(position); }
    void Press(Vec2 position) { queue.Press(position); }
    void Press() { queue.Press(GestureQueue::ScreenCentre()); }
    void MoveTo(Vec2 position) { queue.MoveTo(position); }
    void Release(Vec2 position) { queue.Release(position); }
    void Release();  // where the pointer is
    // From the centre, a third of the screen's width to that side.
    void Swipe(SwipeDirection direction);
    void Swipe(Vec2 from, Vec2 to, int moveFrames = 3) { queue.Swipe(from, to, moveFrames); }
    void Key(KeyCode key) { queue.Key(key); }
    void Back() { queue.Key(KeyCode::Escape); }
    void Text(std::string utf8) { queue.Text(std::move(utf8)); }
    // Taps the centre of the named clickable object (ClickLocator); false, and a log line, when
    // nothing matches.
    bool Click(std::string_view nameOrPath);

    // True once every queued gesture has been played.
    bool Idle() const { return queue.Idle(); }

    void OnInput() override;

private:
    GestureQueue queue;
};

}  // namespace nuxa
