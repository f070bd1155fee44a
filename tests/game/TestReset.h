#pragma once
// The process-wide state of the game that one test may leave behind, put back as a fresh process
// has it: every outside service back to its null object, no player record, the preference store
// closed (in that order: a player record may still write as it goes). Fixtures call it as they
// begin and as they end; state that only a few tests touch they put back themselves.
#include "engine/platform/PlayerPrefs.h"
#include "game/core/GameManager.h"
#include "game/core/GameServices.h"
#include "game/storage/MinePlayer.h"

namespace nuxa {

inline void TestReset() {
    GameServices::Reset();
    GameManager::Player.reset();
    PlayerPrefs::Close();
}

}  // namespace nuxa
