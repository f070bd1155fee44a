#pragma once
// A timeline of tweens, waits and callbacks that plays as one tween (game time unless
// SetUpdate(true); linear unless SetEase). Build it completely in the frame it is made: it is
// fixed once it starts.
//   Append     places after everything so far        Join    runs with the last appended item
//   Insert     at a time from the start              AppendInterval  adds a wait
//   AppendCallback / InsertCallback                   run a function at that point
// Tweens put in a sequence are driven by it (their own SetUpdate is ignored; a tween that loops
// forever plays once). Each takes its start value when the timeline first reaches it and starts
// from that value again on every later loop. When the target of any tween in it is gone, the
// whole sequence ends, callbacks included. A timeline always plays forwards: Yoyo loops restart.
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace nuxa {

class Sequence final : public Tween {
public:
    // A new empty sequence owned by the running TweenManager.
    static std::shared_ptr<Sequence> Create();

    std::shared_ptr<Sequence> Append(std::shared_ptr<Tween> tween);
    std::shared_ptr<Sequence> Join(std::shared_ptr<Tween> tween);
    std::shared_ptr<Sequence> Insert(float atSeconds, std::shared_ptr<Tween> tween);
    std::shared_ptr<Sequence> AppendInterval(float seconds);
    std::shared_ptr<Sequence> PrependInterval(float seconds);
    std::shared_ptr<Sequence> AppendCallback(Callback fn);
    std::shared_ptr<Sequence> InsertCallback(float atSeconds, Callback fn);

    // The common settings, typed for chaining on a sequence.
    std::shared_ptr<Sequence> SetLoops(int loops, LoopType type = LoopType::Restart);
    std::shared_ptr<Sequence> SetUpdate(bool unscaledTime);
    std::shared_ptr<Sequence> SetEase(Ease value);
    std::shared_ptr<Sequence> SetDelay(float seconds);
    std::shared_ptr<Sequence> SetLink(GameObject& object);
    std::shared_ptr<Sequence> OnComplete(Callback fn);

    Sequence();

protected:
    void Render(double cycleTime, int cycle) override;
    void ResetCycle() override;
    void Rewind() override;
    double CycleSeconds() const override { return length; }
    bool TargetsAlive() const override;

private:
    struct Item {
        double at = 0;
        std::shared_ptr<Tween> tween;  // or a callback
        Callback callback;
        bool done = false;
    };
    // Whether the timeline may still change; asserts with a hint when not.
    bool Editable(const Tween* tween) const;
    void Place(double at, std::shared_ptr<Tween> tween, Callback callback);
    std::shared_ptr<Sequence> Self();

    std::vector<Item> items;  // by time; equal times keep the order they were added in
    double length = 0;
    double lastAppendAt = 0;
};

}  // namespace nuxa
