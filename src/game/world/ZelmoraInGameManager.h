#pragma once
// Asset holder of in-game level data. Declared for the asset format; the game does not use it.
#include "game/world/ZelmoraCore.h"

namespace nuxa {

struct ZelmoraInGameManager {
    ZelmoraCore::InGame InGame;

    static inline const ZelmoraInGameManager* instance = nullptr;
};

}  // namespace nuxa
