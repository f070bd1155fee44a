/*
 * Breaks gestures into one-event frames and appends them to one of three lanes: pointer, keys or
 * text. Pump takes the front frame of each lane that has one and hands its events to Input, so
 * frames within a lane follow each other while the lanes run side by side.
 */
#include "engine/input/GestureQueue.h"

#include <algorithm>

#include "engine/platform/Application.h"

namespace nuxa {

InputEvent GestureQueue::PointerEvent(InputEvent::Type type, Vec2 position) {
    InputEvent e;
    e.type = type;
    e.finger = 0;
    e.position = position;
    return e;
}

InputEvent GestureQueue::KeyEvent(InputEvent::Type type, KeyCode key) {
    InputEvent e;
    e.type = type;
    e.key = key;
    return e;
}

void GestureQueue::Tap(Vec2 position) {
    pointer.push_back({PointerEvent(InputEvent::Type::PointerDown, position)});
    pointer.push_back({PointerEvent(InputEvent::Type::PointerUp, position)});
}

void GestureQueue::Swipe(Vec2 from, Vec2 to, int moveFrames) {
    // Zero or a negative count becomes one, so there is always a move that reaches `to` before the
    // release.
    moveFrames = std::max(1, moveFrames);
    pointer.push_back({PointerEvent(InputEvent::Type::PointerDown, from)});
    for (int i = 1; i <= moveFrames; ++i) {
        // With moveFrames 3, t is 1/3, 2/3 and 1. The press already stands for t = 0, so the whole
        // swipe fills five frames.
        const float t = static_cast<float>(i) / static_cast<float>(moveFrames);
        pointer.push_back({PointerEvent(InputEvent::Type::PointerMove, from + (to - from) * t)});
    }
    pointer.push_back({PointerEvent(InputEvent::Type::PointerUp, to)});
}

void GestureQueue::Press(Vec2 position) {
    pointer.push_back({PointerEvent(InputEvent::Type::PointerDown, position)});
}

void GestureQueue::MoveTo(Vec2 position) {
    pointer.push_back({PointerEvent(InputEvent::Type::PointerMove, position)});
}

void GestureQueue::Release(Vec2 position) {
    pointer.push_back({PointerEvent(InputEvent::Type::PointerUp, position)});
}

void GestureQueue::Key(KeyCode key) {
    keys.push_back({KeyEvent(InputEvent::Type::KeyDown, key)});
    keys.push_back({KeyEvent(InputEvent::Type::KeyUp, key)});
}

void GestureQueue::KeyDown(KeyCode key) {
    keys.push_back({KeyEvent(InputEvent::Type::KeyDown, key)});
}

void GestureQueue::KeyUp(KeyCode key) {
    keys.push_back({KeyEvent(InputEvent::Type::KeyUp, key)});
}

void GestureQueue::Text(std::string utf8) {
    InputEvent e;
    e.type = InputEvent::Type::Text;
    e.text = std::move(utf8);
    text.push_back({std::move(e)});
}

void GestureQueue::Pump() {
    for (auto* lane : {&pointer, &keys, &text}) {
        if (lane->empty()) continue;
        // These events keep the default negative time, so Input treats them as due the next time
        // it applies events.
        for (const InputEvent& e : lane->front()) Input::Push(e);
        lane->pop_front();
    }
}

void GestureQueue::Clear() {
    pointer.clear();
    keys.clear();
    text.clear();
}

Vec2 GestureQueue::ScreenCentre() {
    // The cast comes before the division, so an odd size keeps its half pixel: a width of 1081
    // gives 540.5.
    return {static_cast<float>(Application::ScreenWidth()) / 2,
            static_cast<float>(Application::ScreenHeight()) / 2};
}

float GestureQueue::SwipeTravel() {
    return static_cast<float>(Application::ScreenWidth()) / 3;
}

}  // namespace nuxa
