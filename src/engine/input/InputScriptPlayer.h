#pragma once
// Plays a parsed input script through the real input path, in step 1 of each tick: every
// command becomes the events of its gesture in the tick that covers its time (unscaled seconds
// since start; times within the first tick play in the second, once the scene has started)
// (see InputScript.h and GestureQueue.h). A click asks the ClickLocator for the object's centre
// at that moment; when there is no locator or nothing matches it logs
// "INPUT: click NAME matched nothing" and goes on.
#include <vector>

#include "engine/app/EngineSystem.h"
#include "engine/input/GestureQueue.h"
#include "engine/input/InputScript.h"

namespace nuxa {

class InputScriptPlayer final : public EngineSystem {
public:
    explicit InputScriptPlayer(std::vector<InputCommand> commands);

    void OnInput() override;

    // Every command issued and every gesture played out.
    bool Finished() const { return next == commands.size() && queue.Idle(); }
    size_t IssuedCount() const { return next; }

    // A reference-screen point (1080 x 1920) on the real screen.
    static Vec2 ToScreen(Vec2 reference);

private:
    void Issue(const InputCommand& command);

    std::vector<InputCommand> commands;
    size_t next = 0;
    GestureQueue queue;
};

}  // namespace nuxa
