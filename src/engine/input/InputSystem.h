#pragma once
// Step 1 of the frame: applies the input events pushed since the last frame (by the platform,
// an InputScriptPlayer or an InputInjector) to Input's state for this frame. Making one forgets
// any input state left from an earlier engine.
#include "engine/app/EngineSystem.h"

namespace nuxa {

class InputSystem final : public EngineSystem {
public:
    InputSystem();
    void OnInput() override;
};

}  // namespace nuxa
