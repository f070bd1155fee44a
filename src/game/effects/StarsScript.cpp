/*
 * Repeats one cycle without end: wait Duration, fade in over Speed, fade out over Speed. With
 * Duration 2 and Speed 0.5 a cycle lasts 3 seconds.
 */
#include "game/effects/StarsScript.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"
#include "game/effects/EffectsRandom.h"

namespace nuxa {

void StarsScript::Start() {
    StarImage = GetComponent<Image>();
    if (!StarImage) return;
    if (isRandom) {
        Duration = EffectsRandom::Range(0.5f, 5.0f);
        Speed = EffectsRandom::Range(0.5f, 1.0f);
        // Random stars first fade to dark over one second, alongside the sequence's first wait.
        DOFade(*StarImage, 0, 1);
    }
    Ref<StarsScript> self = this;
    seq = Sequence::Create()->SetLink(gameObject());
    seq->AppendInterval(Duration);
    seq->AppendCallback([self] {
        if (self && self->StarImage) DOFade(*self->StarImage, 1, self->Speed);
    });
    // Leaves the separate fade-in tween time to finish before the fade-out starts.
    seq->AppendInterval(Speed);
    seq->AppendCallback([self] {
        if (self && self->StarImage) DOFade(*self->StarImage, 0, self->Speed);
    });
    seq->AppendInterval(Speed);
    seq->SetLoops(-1);
}

void StarsScript::OnDestroy() {
    if (seq) seq->Kill();
}

}  // namespace nuxa
