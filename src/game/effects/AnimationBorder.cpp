#include "game/effects/AnimationBorder.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"

namespace nuxa {

// Built at the first frame rather than on creation: the pieces must have been laid out, so that
// "their current height" is where they are drawn.
void AnimationBorder::Start() {
    Ref<AnimationBorder> self = this;
    auto slide = [self](float sign) {
        return [self, sign] {
            if (!self) return;
            self->Slide(self->LeftImg1, sign * self->Max);
            self->Slide(self->RightImg1, sign * self->Max);
            self->Slide(self->LeftImg2, -sign * self->Max);
            self->Slide(self->RightImg2, -sign * self->Max);
        };
    };
    Seq = Sequence::Create()->SetLink(gameObject());
    Seq->AppendCallback(slide(1));
    Seq->AppendInterval(Duration);
    Seq->AppendCallback(slide(-1));
    Seq->AppendInterval(Duration);
    Seq->SetLoops(-1);
}

void AnimationBorder::Slide(const Ref<Image>& piece, float by) {
    if (!piece) return;
    Transform& t = piece->transform();
    DOLocalMoveY(t, t.localPosition.y + by, Duration)->SetEase(esy);
}

void AnimationBorder::OnEnable() {
    if (Seq) Seq->Play();
}

void AnimationBorder::OnDisable() {
    if (Seq) Seq->Pause();
}

void AnimationBorder::OnDestroy() {
    if (Seq) Seq->Kill();
}

}  // namespace nuxa
