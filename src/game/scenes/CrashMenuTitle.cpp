/*
 * Sets the title, score label and continue button once per showing from the round's result, then
 * refreshes the note every Update, since the button can be greyed or freed while the menu is up.
 */
#include "game/scenes/CrashMenuTitle.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/play/IngameManagers.h"

namespace nuxa {

void CrashMenuTitle::OnEnable() {
    if (!title || !round) return;
    const std::string_view result = round->State->Result();
    title->text = result == "win" ? "LEVEL COMPLETE" : result == "lose" ? "NO STARS CAUGHT" : "CRASHED!";
    if (scoreLabel) {
        scoreLabel->text = round->State->IsNewBest ? "NEW BEST!" : "SCORE";
        scoreLabel->color = round->State->IsNewBest ? Color::Hex(0x7CFFB2) : Color::Hex(0xC8CCF6);
    }
    // Any result other than "win" or "lose" counts as a crash and keeps the button.
    if (continueButton) continueButton->SetActive(result != "win" && result != "lose");
    // Must follow the SetActive above: Update clears the note for a hidden button.
    Update();
}

void CrashMenuTitle::Update() {
    if (!note || !round) return;
    const Button* button = continueButton ? continueButton->GetComponent<Button>() : nullptr;
    if (!button || !continueButton->activeSelf()) {
        note->text.clear();
    } else if (!button->interactable) {
        note->text =
            round->VideoSkipped ? "The video was closed early: no continue" : "No video is ready right now";
    } else {
        note->text = IngameManagers::ContinueOfferText(round->ContinuesLeft());
    }
}

}  // namespace nuxa
