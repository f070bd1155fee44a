/*
 * Each enabling starts with an open hand and no spot, and a short timeline then switches to the
 * press.
 */
#include "game/tutorial/TutorialTouchScirpt.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"

namespace nuxa {

void TutorialTouchScirpt::OnEnable() {
    if (Spote) Spote->SetActive(false);
    if (HandTouch) HandTouch->sprite = Hand1;
    Ref<TutorialTouchScirpt> self = this;
    seq = Sequence::Create()->SetLink(gameObject());
    seq->AppendInterval(0.3f);
    seq->AppendCallback([self] {
        if (!self) return;
        if (self->Spote) self->Spote->SetActive(true);
        if (self->HandTouch) self->HandTouch->sprite = self->Hand2;
    });
    // No callback follows this interval, so the pressing picture stays until the hint is disabled.
    seq->AppendInterval(1);
}

void TutorialTouchScirpt::OnDisable() {
    // Killed before the reset, so that a hint disabled within its first 0.3 s cannot press
    // afterwards.
    if (seq) seq->Kill();
    if (HandTouch) HandTouch->sprite = Hand1;
    if (Spote) Spote->SetActive(false);
}

void TutorialTouchScirpt::OnDestroy() {
    if (seq) seq->Kill();
    if (instance == this) instance = nullptr;
}

void TutorialTouchScirpt::ShowSide(bool right) {
    if (RightText) RightText->SetActive(right);
    if (LeftText) LeftText->SetActive(!right);
}

}  // namespace nuxa
