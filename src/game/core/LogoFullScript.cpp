/*
 * Starts up to two separate sequences, one for the logo's fill and one for the text's colour, so
 * either target may be unset without holding up the other.
 */
#include "game/core/LogoFullScript.h"

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace nuxa {

void LogoFullScript::Start() {
    if (Logo) {
        Sequence::Create()
            ->AppendInterval(DurationTostart)
            ->Append(DOFillAmount(*Logo, 1.0f, 1.0f)->SetEase(Ease::Linear));
    }
    if (Texts) {
        Sequence::Create()
            ->AppendInterval(DurationTostart)
            ->Append(DOColor(*Texts, Color::white(), 1.0f)->SetEase(Ease::Linear));
    }
}

}  // namespace nuxa
