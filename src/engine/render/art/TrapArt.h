#pragma once
// The seventy trap bodies: seven per world, each world its own mix of planets, moons, comets and
// asteroids in its own colours (see Palette).
#include "engine/render/art/ArtImage.h"

namespace nuxa::art {

// world 1..10 (0 gives the Endless mix), index 1..7. Round bodies are 168 x 168, ringed planets
// 256 x 192, comets 160 x 256 with the pivot on the head; bodyRadius gives the solid part.
ArtImage DrawTrap(int world, int index);
// The same picture's size, pivot and body radius without its pixels (cheap).
ArtImage DescribeTrap(int world, int index);

}  // namespace nuxa::art
