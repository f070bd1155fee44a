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

// Shape coding: the round kinds of trap (banded, gas giant, moon, ice, lava, ocean) share one
// outline, so each wears a mark of its own shape around its body, in white with a dark edge so
// that it shows in any colour vision. Ringed planets, asteroids and comets have outlines of
// their own and no mark. kTrapMarks marks, 1..kTrapMarks; 224 x 224, centred on a body of
// radius 68 at the picture's centre.
constexpr int kTrapMarks = 6;
// The mark of a trap, 0 when its kind has none.
int TrapMarkOf(int world, int index);
ArtImage DrawTrapMark(int mark);

}  // namespace nuxa::art
