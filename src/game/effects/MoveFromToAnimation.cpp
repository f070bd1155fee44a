/*
 * Plays one round as a timeline: snap to StartPos, wait Duration, move linearly to EndPos, snap
 * back. With isLoop the completion callback starts the next round, so each round reads the
 * positions and times afresh.
 */
#include "game/effects/MoveFromToAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"

namespace nuxa {

void MoveFromToAnimation::PutAtStart() {
    if (StartPos) transform().SetPosition(StartPos->transform().position());
}

void MoveFromToAnimation::Round() {
    PutAtStart();
    Ref<MoveFromToAnimation> self = this;
    tweener = Sequence::Create()->SetLink(gameObject());
    tweener->AppendCallback([self] {
        if (self) self->PutAtStart();
    });
    tweener->AppendInterval(Duration);
    tweener->AppendCallback([self] {
        if (self && self->EndPos)
            DOMove(self->transform(), self->EndPos->transform().position(), self->speed)
                ->SetEase(Ease::Linear);
    });
    // The move is a tween of its own, so this equal interval keeps the round open until it has
    // arrived.
    tweener->AppendInterval(speed);
    tweener->OnComplete([self] {
        if (!self) return;
        self->PutAtStart();
        if (self->isLoop) self->Round();
    });
}

void MoveFromToAnimation::OnDisable() {
    if (tweener) tweener->Kill();
}

}  // namespace nuxa
