/*
 * Loops a hand move followed by two rings. The move, scales and fades are separate tweens that the
 * sequence only spaces out with intervals, and all of them ignore the time scale so that they run
 * during a pause. holdsPlay remembers that this hint stopped time, and ReleaseWall finds the hint
 * through the static instance.
 */
#include "game/effects/TapToPlayScript.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace nuxa {

void TapToPlayScript::Start() {
    Ref<TapToPlayScript> self = this;
    const float d = Duration;
    Seq = Sequence::Create()->SetLink(gameObject());
    Seq->AppendCallback([self, d] {
        if (!self) return;
        if (self->Spote) self->Spote->color = self->AlphaLow;
        if (self->Hand1 && self->StartPos)
            self->Hand1->transform().SetPosition(self->StartPos->transform().position());
        if (self->Hand1 && self->EndPos)
            DOMove(self->Hand1->transform(), self->EndPos->transform().position(), d)->SetUpdate(true);
    });
    Seq->AppendInterval(d);
    Seq->AppendCallback([self] {
        if (self) self->Ring(self->Spote);
    });
    Seq->AppendInterval(d * 0.5f);
    Seq->AppendCallback([self] {
        if (self) self->Ring(self->Spote2);
    });
    // With Duration 0.5 a pass takes 0.5 + 0.25 + 0.5 = 1.25 seconds.
    Seq->AppendInterval(d);
    Seq->SetLoops(-1)->SetUpdate(true);

    if (IsWall) {
        Time::timeScale = 0;
        holdsPlay = true;
    }
    if (TaptoPlayButton) {
        TaptoPlayButton->onClick.Add([self] {
            if (self) self->HideHint();
        });
    }
}

void TapToPlayScript::Ring(const Ref<Image>& spot) {
    if (!spot) return;
    Image& image = *spot;
    DOScale(image.transform(), 2.0f, Duration)->SetUpdate(true);
    image.color = AlphaHigh;
    Ref<Image> target = spot;
    DOFade(image, 0, Duration)->SetUpdate(true)->OnComplete([target] {
        // Back to normal size, so that the next pass grows from 1 to 2 again.
        if (target) target->transform().localScale = {1, 1, 0};
    });
}

void TapToPlayScript::HideHint() {
    gameObject().SetActive(false);
}

void TapToPlayScript::OnDisable() {
    if (Seq) Seq->Kill();
}

void TapToPlayScript::OnDestroy() {
    if (Seq) Seq->Kill();
    // Only the registered hint clears the pointer; one that registered later stays.
    if (instance == this) instance = nullptr;
}

void TapToPlayScript::ReleaseWall() {
    TapToPlayScript* hint = instance;
    if (!hint) return;
    // Taken and cleared before hiding, so a second call leaves the time scale alone.
    const bool held = hint->holdsPlay;
    hint->holdsPlay = false;
    if (hint->gameObject().activeInHierarchy()) hint->HideHint();
    if (held) Time::timeScale = 1;
}

}  // namespace nuxa
