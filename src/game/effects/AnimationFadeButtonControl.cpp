#include "game/effects/AnimationFadeButtonControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenShortcuts.h"

namespace nuxa {

void AnimationFadeButtonControl::Start() {
    transform().localScale = {0.7f, 0.7f, 0};
    Ref<GameObject> self = &gameObject();
    DOScale(transform(), 1.0f, kSeconds)->SetLoops(kRepeats)->OnComplete([self] {
        if (self) self->transform().localScale = {0.7f, 0.7f, 0};
    });
}

}  // namespace nuxa
