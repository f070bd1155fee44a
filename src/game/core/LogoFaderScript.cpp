/*
 * Builds one wait-then-fade sequence when the component starts, and does nothing when no Logo is
 * set.
 */
#include "game/core/LogoFaderScript.h"

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"

namespace nuxa {

void LogoFaderScript::Start() {
    if (!Logo) return;
    Sequence::Create()->AppendInterval(DurationTostart)->Append(DOFade(*Logo, full, Duration));
}

}  // namespace nuxa
