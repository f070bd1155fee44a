#pragma once
// The templates of the play scene: the seventy trap kinds ("Planet_<w>_<p>"), the friendly star,
// the eleven wall effects, the first level's hand-made layout, and the ten packaged player
// stars registered as "Prefabs/Trap/World_<w>/PlayerNuxa". World sizes: a trap is drawn at its
// art size and spawned at half scale, like the player star.
#include <vector>

#include "engine/core/Prefab.h"

namespace nuxa {

class InGamePrefabs {
public:
    // Registers the packaged player stars (once per process; later calls do nothing).
    static void RegisterPackaged();

    static std::vector<Prefab> Traps();
    static Prefab PlayerStar(int world);
    static Prefab FriendlyStar();
    // Index 0..9 for worlds 1..10, 10 for Endless.
    static std::vector<Prefab> WallEffects();
    static Prefab FirstLevelLayout();

    // Radius of the solid part of trap p of world w in its own units (scale 1).
    static float TrapRadius(int world, int planet);
};

}  // namespace nuxa
