#pragma once
// Owns and steps every running tween and sequence, in step 7 of the frame (engine.AddSystem<
// TweenManager>()). Game-time tweens advance by the frame's scaled time, unscaled ones by its
// real time. Tweens made during a frame first move on the next one. Finished, killed and
// target-less tweens are dropped at the end of the step.
#include <memory>
#include <vector>

#include "engine/app/EngineSystem.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Tween;

class TweenManager final : public EngineSystem {
public:
    TweenManager();
    ~TweenManager() override;

    // The manager of the running engine, or null when none was added.
    static TweenManager* Current() { return current; }
    // Hands a new tween to the running manager (the shortcuts and Sequence::Create call this).
    static void Register(const std::shared_ptr<Tween>& tween);

    void OnTweens() override;

    // Tweens not yet discarded (sequences count once; their parts are theirs).
    int ActiveCount() const;
    // Kills the tweens whose target (or linked object) is this object; returns how many.
    int KillTweensOf(const Object& object);
    int KillAll();

private:
    std::vector<std::shared_ptr<Tween>> tweens;
    double lastGameTime;
    double lastUnscaledTime;
    static inline TweenManager* current = nullptr;
};

}  // namespace nuxa
