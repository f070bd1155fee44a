#include "game/core/GameManager.h"

#include "game/storage/MinePlayer.h"
#include "game/storage/ScurityCore.h"

namespace nuxa {

ScurityCore GameManager::Scurity;
std::unique_ptr<MinePlayer> GameManager::Player;

}  // namespace nuxa
