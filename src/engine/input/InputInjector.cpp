/*
 * Collects gestures in its own queue and feeds one frame of them to Input in each OnInput. Pump
 * comes before BeginFrameOnce so that this frame is applied in the same tick.
 */
#include "engine/input/InputInjector.h"

#include "engine/input/ClickLocator.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace nuxa {

void InputInjector::Release() {
    // Reads the position at the time of the call, so moves still waiting in the queue don't count.
    queue.Release(Input::mousePosition());
}

void InputInjector::Swipe(SwipeDirection direction) {
    const Vec2 from = GestureQueue::ScreenCentre();
    const float travel = GestureQueue::SwipeTravel() * (direction == SwipeDirection::Left ? -1.0f : 1.0f);
    queue.Swipe(from, from + Vec2{travel, 0});
}

bool InputInjector::Click(std::string_view nameOrPath) {
    std::optional<Vec2> at = ClickLocator::Find(nameOrPath);
    if (!at) {
        Log::Warning("INPUT: click " + std::string(nameOrPath) + " matched nothing");
        return false;
    }
    queue.Tap(*at);
    return true;
}

void InputInjector::OnInput() {
    queue.Pump();
    Input::BeginFrameOnce(Time::frameCount);
}

}  // namespace nuxa
