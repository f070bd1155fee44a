#pragma once
// A part of the engine that takes part in the ticks and frames (input, physics, tweens, UI,
// rendering). Systems are owned by the Engine and called in the order they were added, at their
// steps (see Engine.h).
namespace nuxa {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnInput() {}      // tick step 1: gather this tick's input
    virtual void OnFixedStep() {}  // tick step 4: after each FixedUpdate pass (contacts)
    virtual void OnTweens() {}     // tick step 7
    virtual void OnFrameEnd() {}   // tick step 9, after destroys and the scene load
    // Before the last tick of a displayed frame: what the frame will draw from.
    virtual void OnBeforeLastTick() {}
    virtual void OnRender() {}  // once per displayed frame, after its ticks
};

}  // namespace nuxa
