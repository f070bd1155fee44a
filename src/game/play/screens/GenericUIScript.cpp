/*
 * Sets or clears one shared flag on the current round; panels are not counted, so the last call
 * wins.
 */
#include "game/play/screens/GenericUIScript.h"

#include "game/play/IngameManagers.h"

namespace nuxa {

void GenericUIScript::Show() {
    if (IngameManagers::Instance) IngameManagers::Instance->UIEnabled = true;
}

void GenericUIScript::Hide() {
    if (IngameManagers::Instance) IngameManagers::Instance->UIEnabled = false;
}

}  // namespace nuxa
