#pragma once
// The final game-over panel of an Endless round, shown instead of the crash menu when the crash
// count reaches the title setting MaxCrashEndlessOpps. Its labels are filled the first time it
// is shown (the score is final by then); home leaves for "Main", return starts a fresh round.
#include "engine/core/Ref.h"
#include "game/play/screens/GenericUIScript.h"

namespace nuxa {

class Button;
class Text;

class OppsUIScript : public GenericUIScript {
public:
    static inline OppsUIScript* instance = nullptr;

    Ref<Text> OppsScoreText;
    Ref<Text> OppsBestText;
    Ref<Button> HomeButton;
    Ref<Button> ReturnButton;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // The back key presses HomeButton.
    void Update() override;
    void OnDestroy() override;

private:
    void SetUp();
    bool isSetUp = false;
};

}  // namespace nuxa
