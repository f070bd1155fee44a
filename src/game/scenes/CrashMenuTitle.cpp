/*
 * Turns the round controller's result string into a heading and, from the same string, decides
 * whether continuing is offered. Any value other than "win" and "lose" counts as a crash.
 */
#include "game/scenes/CrashMenuTitle.h"

#include "engine/ui/Text.h"
#include "game/play/IngameManagers.h"

namespace nuxa {

void CrashMenuTitle::OnEnable() {
    if (!title || !IngameManagers::Instance) return;
    const std::string& result = IngameManagers::Instance->RoundResult;
    title->text = result == "win" ? "LEVEL COMPLETE" : result == "lose" ? "NO STARS CAUGHT" : "CRASHED!";
    if (continueButton) continueButton->SetActive(result != "win" && result != "lose");
}

}  // namespace nuxa
