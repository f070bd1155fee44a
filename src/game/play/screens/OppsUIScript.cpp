/*
 * Shows the final score of an Endless round and passes its two buttons on to the round controller.
 * The first OnEnable runs SetUp, which binds the buttons and fills the labels; later ones just
 * raise the input block again.
 */
#include "game/play/screens/OppsUIScript.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/play/IngameManagers.h"
#include "game/play/screens/ScreenParts.h"
#include "game/storage/MinePlayer.h"

namespace nuxa {

void OppsUIScript::Awake() {
    instance = this;
}

void OppsUIScript::OnEnable() {
    Show();
    if (!isSetUp) SetUp();
}

void OppsUIScript::OnDisable() {
    Hide();
}

void OppsUIScript::OnDestroy() {
    // Clears the shared pointer only if it still names this panel, so a newer panel that has
    // registered itself stays reachable.
    if (instance == this) instance = nullptr;
}

void OppsUIScript::SetUp() {
    isSetUp = true;
    Ref<OppsUIScript> self = this;
    ScreenParts::OnClick(HomeButton, [self] {
        if (self && self->Round) self->Round->BtnBack_Clicked();
    });
    ScreenParts::OnClick(ReturnButton, [self] {
        if (self && self->Round) self->Round->TryAgainEndless();
    });
    const int score = Round ? Round->State->score : 0;
    const int best = GameManager::Player ? GameManager::Player->BestScore : 0;
    if (OppsScoreText) OppsScoreText->text = "Score :" + std::to_string(score);
    if (OppsBestText) OppsBestText->text = "Best Score :" + std::to_string(best);
}

void OppsUIScript::Update() {
    // Invoking onClick gives the back key the same path as a tap.
    if (HomeButton && Input::TakeKeyUp(KeyCode::Escape)) HomeButton->onClick.Invoke();
}

}  // namespace nuxa
