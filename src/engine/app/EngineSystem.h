#pragma once
// A part of the engine that takes part in the frame (input, physics, tweens, UI, rendering).
// Systems are owned by the Engine and called in the order they were added, at their steps.
namespace nuxa {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnInput() {}      // step 1: gather this frame's input
    virtual void OnFixedStep() {}  // step 4: after each FixedUpdate pass (contacts)
    virtual void OnTweens() {}     // step 7
    virtual void OnRender() {}     // step 9
    virtual void OnFrameEnd() {}   // step 10, after destroys and the scene load
};

}  // namespace nuxa
