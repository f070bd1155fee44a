/*
 * Shows the hand and the pointer, then runs six steps that each blink the hand once and send the
 * pointer to the other end.
 */
#include "game/tutorial/TutorialWall.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"

namespace nuxa {

void TutorialWall::Start() {
    if (Hand) Hand->gameObject().SetActive(true);
    if (Target) Target->SetActive(true);
    Ref<TutorialWall> self = this;
    auto timeline = Sequence::Create()->SetLink(gameObject());
    for (int i = 0; i < 6; ++i) {
        const bool toEnd = i % 2 == 0;
        timeline->AppendCallback([self, toEnd] {
            if (!self) return;
            if (self->Hand) {
                // The completion callback holds the image itself, so the fade back in does not
                // depend on this component still existing.
                Ref<Image> hand = self->Hand;
                DOFade(*hand, 0, 0.25f)->OnComplete([hand] {
                    if (hand) DOFade(*hand, 1, 0.25f);
                });
            }
            const Ref<GameObject>& to = toEnd ? self->EndPos : self->StartPos;
            if (self->Target && to) DOMove(self->Target->transform(), to->transform().position(), 0.5f);
        });
        // Equals the 0.5 s move and the two 0.25 s fades, so one step ends as the next begins.
        timeline->AppendInterval(0.5f);
    }
}

}  // namespace nuxa
