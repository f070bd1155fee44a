#include "engine/input/InputScriptPlayer.h"

#include <algorithm>

#include "engine/input/ClickLocator.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace nuxa {

InputScriptPlayer::InputScriptPlayer(std::vector<InputCommand> script) : commands(std::move(script)) {
    std::stable_sort(commands.begin(), commands.end(),
                     [](const InputCommand& a, const InputCommand& b) { return a.time < b.time; });
}

Vec2 InputScriptPlayer::ToScreen(Vec2 reference) {
    return {reference.x * static_cast<float>(Application::ScreenWidth()) / InputScript::kReferenceWidth,
            reference.y * static_cast<float>(Application::ScreenHeight()) / InputScript::kReferenceHeight};
}

void InputScriptPlayer::Issue(const InputCommand& command) {
    switch (command.kind) {
        case InputCommand::Kind::Tap:
            queue.Tap(command.hasPosition ? ToScreen(command.position) : GestureQueue::ScreenCentre());
            break;
        case InputCommand::Kind::Swipe: {
            const Vec2 from = GestureQueue::ScreenCentre();
            const float side = command.direction == SwipeDirection::Left ? -1.0f : 1.0f;
            queue.Swipe(from, from + Vec2{side * GestureQueue::SwipeTravel(), 0});
            break;
        }
        case InputCommand::Kind::Back:
            queue.Key(KeyCode::Escape);
            break;
        case InputCommand::Kind::Click:
            if (std::optional<Vec2> at = ClickLocator::Find(command.argument)) {
                queue.Tap(*at);
            } else {
                Log::Warning("INPUT: click " + command.argument + " matched nothing");
            }
            break;
        case InputCommand::Kind::Text:
            queue.Text(command.argument);
            break;
    }
}

void InputScriptPlayer::OnInput() {
    // Every command in the tick that covers its time. The first tick is the scene's own: what its
    // Start makes (the round's star) can read input only from the second, so earlier commands
    // wait for that one instead of being lost.
    while (next < commands.size() &&
           std::max<int64_t>(Time::TickAt(commands[next].time), 2) <= Time::frameCount) {
        Issue(commands[next++]);
    }
    queue.Pump();
    Input::BeginFrameOnce(Time::frameCount);
}

}  // namespace nuxa
