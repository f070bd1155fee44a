#pragma once
// A looping demonstration of a control type for the menus: a planet panel scrolls down while a
// star zig-zags and a hand taps (touch) or swipes. A new round starts every 9 s; each round builds
// two timelines, the panel's (8.7 s) and the star's (4.5 s at SpeedMove 1), both on game time.
// Their steps start tweens that run on by themselves. Hiding the object stops both timelines.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Image;
class ParticleSystem;
class Sequence;
struct Sprite;

class AnimationMovePlanetScript : public Component {
public:
    Ref<GameObject> Step1, Step2, StartPos, EndPos;
    Ref<GameObject> Panel;
    Ref<ParticleSystem> Partical;
    Ref<GameObject> RightPos, LeftPos, RightPos2, LeftPos2;
    Ref<GameObject> Player;
    bool touch = false;
    // Time factor of the later star moves; at least 0.8, so that no wait is negative.
    float SpeedMove = 1;
    Ref<Image> Touch;
    Ref<GameObject> Spote;
    Ref<GameObject> Hand;
    Ref<GameObject> HandMiddel, HandRight, HandLeft;
    Ref<GameObject> SwapRight, SwapLeft;
    std::shared_ptr<Sprite> HandTouch1, HandTouch2;

    static constexpr float kRepeatSeconds = 9;

    void Start() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

    void Anim();
    // The running timelines of the current round (null before the first one).
    const std::shared_ptr<Sequence>& PanelTimeline() const { return seq; }
    const std::shared_ptr<Sequence>& StarTimeline() const { return seq2; }

private:
    std::shared_ptr<Sequence> AnimationPlanet();
    std::shared_ptr<Sequence> MovePlanet();
    void Gesture(bool isRight);
    void AnimationHandTouch();
    void AnimationSlide(bool isRight);
    void MoveTo(const Ref<GameObject>& target, float seconds, bool pauseTrail);
    void PlayTrail();
    void Stop();

    std::shared_ptr<Sequence> seq, seq2;
};

}  // namespace nuxa
