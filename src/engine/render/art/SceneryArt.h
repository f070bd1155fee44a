#pragma once
// The play field's scenery. Index 0 is Endless, 1..10 the worlds.
#include "engine/render/art/ArtImage.h"

namespace nuxa::art {

// 540 x 960, opaque; the top row continues the bottom row, so copies stack seamlessly as the
// view climbs. Bigger screens scale it up.
ArtImage DrawBackground(int index);
// 540 x 300: the planet surface and launch pad the star starts from; transparent above the horizon.
ArtImage DrawFloor(int index);
// 64 x 512 glow strip with its bright line in the middle column; tiles vertically.
ArtImage DrawWallGlow(int index);
// 540 x 128 checkered energy band.
ArtImage DrawFinishLine();
// 270 x 480 dark frame, transparent in the middle; stretch it over the screen.
ArtImage DrawVignette();

}  // namespace nuxa::art
