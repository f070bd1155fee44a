#pragma once
// The glowing stars of play: the player's star of each world, the friendly star, and the soft
// glow and spark shapes of the particle effects (white, for tinting).
#include "engine/render/art/ArtImage.h"

namespace nuxa::art {

ArtImage DrawPlayerStar(int world);  // 192 x 192
ArtImage DrawFriendlyStar();         // 128 x 128, gold
ArtImage DrawGlow();                 // 128 x 128, white
ArtImage DrawSpark();                // 64 x 64, white

}  // namespace nuxa::art
