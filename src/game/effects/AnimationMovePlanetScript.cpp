/*
 * Plays the demonstration in rounds. Anim resets the objects and starts two timelines side by
 * side: one takes the panel through its stops, the other moves the star and triggers the hand. The
 * timelines hold only callbacks and waits; the callbacks start separate tweens, so the waits set
 * the pace and must be kept in step with the tween lengths. The callbacks hold a Ref to the script
 * and check it before use.
 */
#include "game/effects/AnimationMovePlanetScript.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"

namespace nuxa {
namespace {

void Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void AnimationMovePlanetScript::Start() {
    // The repeat first fires after kRepeatSeconds, so the first round is started by hand. The
    // panel's 8.7 s fit into the 9 s; the star's round lasts 2 + 2.5 * SpeedMove seconds, which
    // fits up to a SpeedMove of 2.8.
    Anim();
    Ref<AnimationMovePlanetScript> self = this;
    InvokeRepeating(
        [self] {
            if (self) self->Anim();
        },
        kRepeatSeconds, kRepeatSeconds);
}

// Both are null until the first round. Moves and hand timelines already started by a callback are
// not held here and are not killed.
void AnimationMovePlanetScript::Stop() {
    if (seq) seq->Kill();
    if (seq2) seq2->Kill();
}

void AnimationMovePlanetScript::Anim() {
    // Ends the old round's timelines first, so that two rounds never drive the panel and star
    // together.
    Stop();
    if (Panel && StartPos) Panel->transform().SetPosition(StartPos->transform().position());
    seq = AnimationPlanet();
    // Puts the hand in its resting state: the second touch picture without the spot, or the middle
    // angle with both swipe marks hidden.
    if (touch) {
        Show(Spote, false);
        if (Touch) Touch->sprite = HandTouch2;
    } else {
        if (Hand && HandMiddel) Hand->transform().SetEulerAngles(HandMiddel->transform().eulerAngles());
        Show(SwapLeft, false);
        Show(SwapRight, false);
    }
    seq2 = MovePlanet();
}

std::shared_ptr<Sequence> AnimationMovePlanetScript::AnimationPlanet() {
    Ref<AnimationMovePlanetScript> self = this;
    // Target and panel are looked up when the step runs, not when the timeline is built, so the
    // move goes to where the target is at that moment.
    auto move = [self](Ref<GameObject> AnimationMovePlanetScript::*target, float seconds) {
        return [self, target, seconds] {
            if (!self || !self->Panel || !((*self).*target)) return;
            DOMove(self->Panel->transform(), ((*self).*target)->transform().position(), seconds)
                ->SetEase(Ease::Linear);
        };
    };
    auto timeline = Sequence::Create()->SetLink(gameObject());
    timeline->AppendCallback([self] {
        if (self && self->Panel && self->StartPos)
            self->Panel->transform().SetPosition(self->StartPos->transform().position());
    });
    timeline->AppendCallback(move(&AnimationMovePlanetScript::Step1, 1));
    // Each wait covers the move before it plus a rest: 0.7 s after the 1 s move, 1 s after the 2 s
    // move and none after the 4 s one.
    timeline->AppendInterval(1.7f);
    timeline->AppendCallback(move(&AnimationMovePlanetScript::Step2, 2));
    timeline->AppendInterval(3);
    timeline->AppendCallback(move(&AnimationMovePlanetScript::EndPos, 4));
    timeline->AppendInterval(4);
    return timeline;
}

std::shared_ptr<Sequence> AnimationMovePlanetScript::MovePlanet() {
    const float s = SpeedMove;
    Ref<AnimationMovePlanetScript> self = this;
    auto step = [self](auto fn) {
        return [self, fn] {
            if (self) fn(*self);
        };
    };
    using Self = AnimationMovePlanetScript;
    auto timeline = Sequence::Create()->SetLink(gameObject());
    // The wait follows its callback: the number in each add is the time until the next step, not a
    // delay before this one.
    auto add = [&](float wait, auto fn) {
        timeline->AppendCallback(step(fn));
        timeline->AppendInterval(wait);
    };
    add(0.5f, [](Self& a) {
        if (a.Player && a.LeftPos) a.Player->transform().SetPosition(a.LeftPos->transform().position());
        a.Gesture(true);
    });
    add(0.5f, [](Self& a) { a.MoveTo(a.RightPos, 0.5f, true); });
    add(0.5f, [](Self& a) { a.Gesture(false); });
    // The extra 0.1 s lets the move end before the next step places the star elsewhere: at
    // SpeedMove 1 the move takes 0.5 s and the wait 0.6 s.
    add(s * 0.5f + 0.1f, [s](Self& a) {
        a.PlayTrail();
        a.MoveTo(a.LeftPos2, s * 0.5f, false);
    });
    add(s * 0.5f + 0.1f, [s](Self& a) {
        // The star is set at RightPos2 in one jump, without a tween, and moves on from there.
        if (a.Player && a.RightPos2) a.Player->transform().SetPosition(a.RightPos2->transform().position());
        a.MoveTo(a.LeftPos, s * 0.5f, true);
    });
    add(s * 0.5f + 0.1f, [](Self& a) {
        a.PlayTrail();
        a.Gesture(true);
    });
    // Waiting 0.2 s less than the move lets the next gesture begin before the star arrives; that
    // step's own 0.2 s then makes up the difference. At SpeedMove 1 the move takes 0.25 s and the
    // wait 0.05 s; at 0.8 the wait is zero.
    add(s * 0.25f - 0.2f, [s](Self& a) { a.MoveTo(a.RightPos, s * 0.25f, true); });
    add(0.2f, [](Self& a) {
        a.PlayTrail();
        a.Gesture(false);
    });
    add(s * 0.25f - 0.2f, [s](Self& a) {
        a.PlayTrail();
        a.MoveTo(a.LeftPos, s * 0.25f, false);
    });
    add(0.2f, [](Self& a) {
        a.PlayTrail();
        a.Gesture(true);
    });
    // Here the wait equals the move, so the gesture comes on arrival and the star rests for 0.2 s.
    add(s * 0.25f, [s](Self& a) {
        a.PlayTrail();
        a.MoveTo(a.RightPos, s * 0.25f, false);
    });
    add(0.2f, [](Self& a) {
        a.PlayTrail();
        a.Gesture(false);
    });
    add(s * 0.25f, [s](Self& a) { a.MoveTo(a.LeftPos, s * 0.25f, false); });
    return timeline;
}

// With pauseTrail the trail is paused on arrival and stays so until a later PlayTrail. If the
// player or target is missing, there is no move and no pause either.
void AnimationMovePlanetScript::MoveTo(const Ref<GameObject>& target, float seconds, bool pauseTrail) {
    if (!Player || !target) return;
    auto tween = DOMove(Player->transform(), target->transform().position(), seconds)->SetEase(Ease::Linear);
    if (pauseTrail) {
        Ref<ParticleSystem> trail = Partical;
        tween->OnComplete([trail] {
            if (trail) trail->Pause();
        });
    }
}

void AnimationMovePlanetScript::PlayTrail() {
    if (Partical) Partical->Play();
}

// The direction matters only for swipes; a tap looks the same both ways.
void AnimationMovePlanetScript::Gesture(bool isRight) {
    if (touch) {
        AnimationHandTouch();
    } else {
        AnimationSlide(isRight);
    }
}

// Shows the spot and the first touch picture for 0.3 s, then returns to the resting picture.
void AnimationMovePlanetScript::AnimationHandTouch() {
    Ref<AnimationMovePlanetScript> self = this;
    auto timeline = Sequence::Create()->SetLink(gameObject());
    timeline->AppendCallback([self] {
        if (!self) return;
        Show(self->Spote, true);
        if (self->Touch) self->Touch->sprite = self->HandTouch1;
    });
    timeline->AppendInterval(0.3f);
    timeline->AppendCallback([self] {
        if (!self) return;
        Show(self->Spote, false);
        if (self->Touch) self->Touch->sprite = self->HandTouch2;
    });
    timeline->AppendInterval(0.3f);
}

// Shows the mark of one side and turns the hand towards it in 0.3 s. A separate timeline hides
// both marks after 1 s; it is not stored, so Stop does not reach it.
void AnimationMovePlanetScript::AnimationSlide(bool isRight) {
    Show(SwapRight, isRight);
    Show(SwapLeft, !isRight);
    const Ref<GameObject>& towards = isRight ? HandRight : HandLeft;
    if (Hand && towards) DORotate(Hand->transform(), towards->transform().eulerAngles(), 0.3f);
    Ref<AnimationMovePlanetScript> self = this;
    Sequence::Create()->SetLink(gameObject())->AppendInterval(1)->AppendCallback([self] {
        if (!self) return;
        Show(self->SwapRight, false);
        Show(self->SwapLeft, false);
    });
}

}  // namespace nuxa
