/*
 * Copies the player's two scores into the text fields on each enable, writing 0 for both while no
 * player is loaded.
 */
#include "game/menus/ScoreUIScript.h"

#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/storage/MinePlayer.h"

namespace nuxa {

void ScoreUIScript::OnEnable() {
    const MinePlayer* player = GameManager::Player.get();
    if (BestScoreTxt) BestScoreTxt->text = std::to_string(player ? player->BestScore : 0);
    if (CurrentScoreTxt) CurrentScoreTxt->text = std::to_string(player ? player->CurrentScore : 0);
}

}  // namespace nuxa
