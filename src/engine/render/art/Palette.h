#pragma once
// Colours and trap mix of each world (index 1..10) and of Endless (index 0).
#include <array>

#include "engine/render/art/Color.h"

namespace nuxa::art {

enum class BodyKind { Banded, Ringed, Moon, Comet, Asteroid, Ice, Lava, GasGiant, Ocean };

struct TrapLook {
    BodyKind kind;
    Color main, second;
};

struct WorldPalette {
    Color spaceDeep, spaceMid;  // background base, darkest and lifted
    Color nebulaA, nebulaB;     // the two nebula layers
    Color dust;                 // tint of the star dust
    Color starCore, starGlow;   // the player's star
    int starPoints;
    Color wall;                 // side-wall glow
    Color ground, groundLight;  // the floor planet
    std::array<TrapLook, 7> traps;
};

constexpr int kWorldCount = 10;

// index 0 is Endless; 1..10 the worlds. Out-of-range indices are a programmer error.
const WorldPalette& PaletteFor(int index);

}  // namespace nuxa::art
