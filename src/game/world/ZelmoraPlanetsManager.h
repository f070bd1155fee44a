#pragma once
// Asset holder of the planet catalogue, the content of the packaged "ZelmoraPlanets" asset
// (JSON: {"Planet": {"Player": [...], "Enemies": [...]}}). ZelmoraCore::ReadPlanets loads it and
// keeps the latest load in `instance`.
#include <memory>

#include "game/world/ZelmoraCore.h"

namespace nuxa {

struct ZelmoraPlanetsManager {
    ZelmoraCore::Planet Planet;

    static inline std::unique_ptr<const ZelmoraPlanetsManager> instance;
};

}  // namespace nuxa
