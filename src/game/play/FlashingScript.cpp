/*
 * Plays a short lens effect tied to the object's active state. OnEnable places the lens and builds
 * one of two sequences, whose closing callback hides the object. OnDisable kills the sequence and
 * puts scale and alpha back, so the next showing starts from the same state even if this one was
 * cut short.
 */
#include "game/play/FlashingScript.h"

#include "engine/render/Camera.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Comfort.h"
#include "game/play/RoundStage.h"

namespace nuxa {

void FlashingScript::OnEnable() {
    if (!LensTransform) return;
    Camera* camera = Camera::main();
    const Vec3 star =
        Stage && Stage->NuxaBall ? Stage->NuxaBall->transform().position() : transform().position();
    // Without a camera PosPall keeps its last value, zero at first, and the lens goes there.
    if (camera) PosPall = camera->WorldToScreenPoint(star);
    Transform& lens = LensTransform->transform();
    lens.SetPosition({PosPall.x, PosPall.y, 0});
    lens.localScale = {0, 0, 0};
    if (sequence) sequence->Kill();
    Ref<GameObject> self = &gameObject();
    Image* glow = LensTransform->gameObject().GetComponent<Image>();
    if (glow && Comfort::ReducedMotion()) {
        // Saved once, before the alpha is zeroed below; a negative value means not saved yet, and
        // OnDisable restores only a saved one.
        if (lensAlpha < 0) lensAlpha = glow->color.a;
        // With the default 60 the lens stands still at scale 30 while its alpha goes from 0 to 0.3
        // in 0.5 s and back in another 0.5 s.
        lens.localScale = Vec3{1, 1, 1} * (StreachingScale / 2);
        glow->color.a = 0;
        sequence =
            Sequence::Create()
                ->Append(DOFade(*glow, SoftFadeAlpha, StreachingDourationSec)->SetEase(Ease::InOutSine))
                ->Append(DOFade(*glow, 0.0f, ShrenkingDourationSec)->SetEase(Ease::InOutSine))
                ->AppendCallback([self] {
                    if (self) self->SetActive(false);
                })
                ->SetUpdate(true);
        return;
    }
    sequence = Sequence::Create()
                   ->Append(DOScale(lens, StreachingScale, StreachingDourationSec)->SetEase(Ease::Linear))
                   ->Append(DOScale(lens, 0.0f, ShrenkingDourationSec)->SetEase(Ease::Linear))
                   ->AppendCallback([self] {
                       if (self) self->SetActive(false);
                   })
                   ->SetUpdate(true);
}

void FlashingScript::OnDisable() {
    if (sequence) sequence->Kill();
    sequence.reset();
    if (LensTransform) {
        LensTransform->transform().localScale = {0, 0, 0};
        Image* glow = LensTransform->gameObject().GetComponent<Image>();
        if (glow && lensAlpha >= 0) glow->color.a = lensAlpha;
    }
}

}  // namespace nuxa
