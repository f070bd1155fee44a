/*
 * Queues the whole hint at start on one timeline tied to this object, alternating the target
 * between the two end points and hiding it last.
 */
#include "game/tutorial/TutorialStarHand.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"

namespace nuxa {

void TutorialStarHand::Start() {
    if (Target) Target->SetActive(true);
    Ref<TutorialStarHand> self = this;
    auto timeline = Sequence::Create()->SetLink(gameObject());
    timeline->AppendInterval(0.5f);
    for (int i = 0; i < 6; ++i) {
        const bool toEnd = i % 2 == 0;
        timeline->AppendCallback([self, toEnd] {
            if (!self) return;
            const Ref<GameObject>& to = toEnd ? self->EndPos : self->StartPos;
            if (self->Target && to) DOMove(self->Target->transform(), to->transform().position(), 0.5f);
        });
        // The move runs outside the timeline, so this 1 s covers both its 0.5 s and the rest after
        // it.
        timeline->AppendInterval(1);
    }
    timeline->AppendCallback([self] {
        if (self && self->Target) self->Target->SetActive(false);
    });
}

}  // namespace nuxa
