#pragma once
// Asset holder of a world map. Declared for the asset format; the game reads its map from the
// packaged "World" resource instead, so nothing sets `instance`.
#include "game/world/ZelmoraCore.h"

namespace nuxa {

struct ZelmoraWorldManager {
    ZelmoraCore::SolarSystem SolarSystem;

    static inline const ZelmoraWorldManager* instance = nullptr;
};

}  // namespace nuxa
