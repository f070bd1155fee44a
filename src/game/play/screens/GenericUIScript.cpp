/*
 * Writes one flag without counting panels, so with two open the last call wins.
 */
#include "game/play/screens/GenericUIScript.h"

#include "game/play/IngameManagers.h"

namespace nuxa {

void GenericUIScript::Show() {
    if (Round) Round->UIEnabled = true;
}

void GenericUIScript::Hide() {
    if (Round) Round->UIEnabled = false;
}

}  // namespace nuxa
