/*
 * Pulses by letting two scale tweens start each other: the end of Grow calls Shrink and the end of
 * Shrink calls Grow. Start takes the object's scale at that moment as the upper bound, so 1 swings
 * down to 0.8.
 */
#include "game/effects/AnimationStar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenShortcuts.h"

namespace nuxa {

void AnimationStar::Start() {
    StarSprite = &transform();
    Scale1 = StarSprite->localScale;
    Scale2 = Scale1 - Vec3{0.2f, 0.2f, 0.2f};
    Grow();
}

void AnimationStar::Grow() {
    Ref<AnimationStar> self = this;
    // Duration is read anew for each half, so a change takes effect from the next one.
    scaler1 = DOScale(transform(), Scale1, Duration)->OnComplete([self] {
        if (self) self->Shrink();
    });
}

void AnimationStar::Shrink() {
    Ref<AnimationStar> self = this;
    scaler2 = DOScale(transform(), Scale2, Duration)->OnComplete([self] {
        if (self) self->Grow();
    });
}

void AnimationStar::Stop() {
    if (scaler1 && scaler2) {
        scaler1->Kill();
        scaler2->Kill();
    }
}

}  // namespace nuxa
