/*
 * Resets Input on construction, then has it apply due events in each OnInput.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace nuxa {

InputSystem::InputSystem() {
    Input::Reset();
}

void InputSystem::OnInput() {
    Input::BeginFrameOnce(Time::frameCount);
}

}  // namespace nuxa
