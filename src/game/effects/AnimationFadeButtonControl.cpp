#include "game/effects/AnimationFadeButtonControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenShortcuts.h"

namespace nuxa {

void AnimationFadeButtonControl::Start() {
    transform().localScale = {0.7f, 0.7f, 0};
    Ref<GameObject> self = &gameObject();
    // It comes to rest at its full size: resting at the 0.7 it pops in from would leave the
    // button shrunk for good.
    DOScale(transform(), 1.0f, kSeconds)->SetLoops(kRepeats)->OnComplete([self] {
        if (self) self->transform().localScale = {1, 1, 1};
    });
}

}  // namespace nuxa
