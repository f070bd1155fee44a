#pragma once
// A timed change of a property (ValueTween) or a timeline of them (Sequence). Made by the
// shortcuts in TweenShortcuts.h (DOMove, DOScale, DOColor, ...), Tweens::To or Sequence::Create,
// and owned by the TweenManager, which steps it in step 7 of the frame. Callers keep the shared
// handle to set it up and to Kill it later; dropping the handle does not stop it.
//
// - It starts moving on the frame after it is made and takes its start value from the property
//   then (after SetDelay: when the delay has passed).
// - Game time by default (frozen at time scale 0); SetUpdate(true) runs it on unscaled time.
// - SetLoops(n) plays n cycles in all, SetLoops(-1) forever; Yoyo loops play every other cycle
//   backwards.
// - When it finishes, OnComplete runs once and it is discarded (IsActive() turns false). Kill
//   discards it without completing; Pause keeps it for a later Play. A discarded tween cannot be
//   played again.
// - When its target object (or the object given to SetLink) is destroyed, it ends itself without
//   touching the target and without OnComplete.
// Setters return the handle, so they chain: DOMove(t, end, 1)->SetEase(Ease::Linear)->SetLoops(2).
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace nuxa {

class GameObject;

enum class LoopType { Restart, Yoyo };

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    std::shared_ptr<Tween> SetEase(Ease value);
    std::shared_ptr<Tween> SetLoops(int loops, LoopType type = LoopType::Restart);
    std::shared_ptr<Tween> SetDelay(float seconds);
    std::shared_ptr<Tween> SetUpdate(bool unscaledTime);
    // false keeps a finished tween (paused at its end) so that Restart can play it again.
    std::shared_ptr<Tween> SetAutoKill(bool autoKill);
    // The end value is an offset from the start value (value tweens; sequences ignore it).
    virtual std::shared_ptr<Tween> SetRelative(bool relative = true);
    // Also ends the tween when this object is destroyed (for sequences made only of callbacks).
    std::shared_ptr<Tween> SetLink(GameObject& object);
    std::shared_ptr<Tween> OnStart(Callback fn);         // when it first moves
    std::shared_ptr<Tween> OnUpdate(Callback fn);        // after every step
    std::shared_ptr<Tween> OnStepComplete(Callback fn);  // after every cycle
    std::shared_ptr<Tween> OnComplete(Callback fn);      // once, when the last cycle ends

    void Pause();
    void Play();
    // Back to the start values and playing again from the beginning (delay included).
    void Restart();
    // Jumps to the end, runs OnComplete, and is discarded (unless SetAutoKill(false)).
    void Complete();
    // Discards the tween; with complete it first jumps to the end and runs OnComplete.
    void Kill(bool complete = false);

    bool IsActive() const { return !killed; }
    bool IsPlaying() const { return !killed && !paused && !finished; }
    bool IsComplete() const { return finished; }
    bool IsUnscaled() const { return unscaled; }
    bool IsNested() const { return nested; }
    Ease GetEase() const { return ease; }
    int Loops() const { return loops; }
    int CompletedLoops() const { return completedLoops; }
    // Seconds of one cycle; Duration() with all cycles and the delay (a very large number when
    // it loops forever).
    float CycleDuration() const { return static_cast<float>(CycleSeconds()); }
    float Duration() const;
    // Seconds played since it was made, the delay included.
    float Elapsed() const { return static_cast<float>(time); }

protected:
    Tween() = default;

    // First move: read start values.
    virtual void Begin() {}
    // Shows the state at cycleTime seconds into cycle number `cycle` (0-based).
    virtual void Render(double cycleTime, int cycle) = 0;
    // A new cycle begins, or the tween restarts (sequences reset their timeline).
    virtual void ResetCycle() {}
    // Puts the start values back (Restart).
    virtual void Rewind() {}
    virtual double CycleSeconds() const = 0;
    // False once the target or the linked object is gone.
    virtual bool TargetsAlive() const;

    std::shared_ptr<Liveness> target;  // the object whose property changes; null: none
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool begun = false;

private:
    friend class TweenManager;
    friend class Sequence;
    friend class Tweens;

    // Moves to `seconds` since the tween's start (its delay included), running every callback
    // passed on the way. Used for a frame's step and by the sequence that holds the tween.
    void GoTo(double seconds);
    // Delay plus every cycle (cycles forever count once when nested in a sequence).
    double TotalSeconds() const;
    void ResetProgress();
    // True when a callback killed or restarted the tween since `generation` was read.
    bool Interrupted(unsigned seen) const { return killed || seen != generation; }

    std::shared_ptr<Liveness> link;
    Callback onStart, onUpdate, onStepComplete, onComplete;
    double delay = 0;
    double time = 0;
    int loops = 1;
    int completedLoops = 0;
    int64_t createdFrame = 0;
    unsigned generation = 0;
    bool unscaled = false;
    bool autoKill = true;
    bool paused = false;
    bool finished = false;
    bool killed = false;
    bool nested = false;
};

}  // namespace nuxa
