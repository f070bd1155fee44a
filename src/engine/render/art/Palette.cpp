/*
 * Keeps every world's look in one constant table and hands out a row by index, with no computation
 * beyond unpacking the hex colours. Row 0 belongs to Endless and row n to world n, so the position
 * of a row is its only key. PaletteFor is the only way in from other code, because the table and
 * its helpers sit in an unnamed namespace. It returns a reference into the table, so nothing is
 * allocated and callers share the same read-only data.
 */
#include "engine/render/art/Palette.h"

#include <cassert>

namespace nuxa::art {
namespace {

using K = BodyKind;
// Shortens the table entries. Taking a bare 0xRRGGBB number keeps each colour to a single token,
// so a whole trap look fits on one line.
constexpr Color H(uint32_t rgb) { return Color::Hex(rgb); }

// Values are matched to WorldPalette's fields purely by position: two space colours, two nebula
// colours, dust, star core and glow, the star's point count, wall, the two ground colours, then
// the traps. In the Endless row, 6 is starPoints and the 0xff3fd0 after it is wall. Swapping two
// neighbouring colours still compiles, so check the order against the struct when editing. Each
// trap entry is kind, main, second, and a row must supply seven. A kind may appear twice with
// different colours, as Ice does in world 6 and Lava in world 7. Insert no row in the middle, or
// later worlds shift.
const WorldPalette kPalettes[kWorldCount + 1] = {
    // Endless: neon night, magenta against cyan.
    {H(0x07020f), H(0x1a0830), H(0xd6249f), H(0x1fb8e8), H(0xffd6f5), H(0xfff4fb), H(0xff4fd8), 6, H(0xff3fd0),
     H(0x2a0f45), H(0xff6fe0),
     {{{K::Ringed, H(0x9b5cff), H(0x3ff0ff)},
       {K::GasGiant, H(0xff4fa8), H(0x6a1cff)},
       {K::Comet, H(0x6ff6ff), H(0xff7ae6)},
       {K::Lava, H(0x2b0a3d), H(0xff3fd0)},
       {K::Asteroid, H(0x5a4a7a), H(0x3fe0ff)},
       {K::Ice, H(0x9ef3ff), H(0xc66bff)},
       {K::Banded, H(0x2ad4c8), H(0xe93fa9)}}}},
    // 1: calm azure, the first steps.
    {H(0x020718), H(0x0b2350), H(0x2f7de0), H(0x27c3d9), H(0xd9ecff), H(0xf2fbff), H(0x4fc3ff), 5, H(0x4fc8ff),
     H(0x1c3f6e), H(0x7fd4ff),
     {{{K::Ocean, H(0x1f6fd1), H(0x5fcf8a)},
       {K::Moon, H(0xa9b4c8), H(0x6f7b94)},
       {K::Banded, H(0xf0b46a), H(0xc66a3a)},
       {K::Ringed, H(0x8fa8ff), H(0xd8e4ff)},
       {K::Asteroid, H(0x8a7f78), H(0x5e5550)},
       {K::Comet, H(0xbfefff), H(0x4fb8ff)},
       {K::Ice, H(0xdaf4ff), H(0x7fc8f0)}}}},
    // 2: violet dusk.
    {H(0x090318), H(0x24104e), H(0x8a4ae0), H(0xd05ad8), H(0xeadcff), H(0xfbf2ff), H(0xb77bff), 6, H(0xb47cff),
     H(0x2f1a5a), H(0xc9a3ff),
     {{{K::GasGiant, H(0xb08cff), H(0x5a2fa8)},
       {K::Ringed, H(0xe6a6ff), H(0xffe0f4)},
       {K::Moon, H(0xb9a8d0), H(0x7a6a94)},
       {K::Comet, H(0xf0d6ff), H(0xb070ff)},
       {K::Banded, H(0x7f6cf0), H(0xf2a8d8)},
       {K::Asteroid, H(0x7a6e8a), H(0x4f465c)},
       {K::Ice, H(0xe6dcff), H(0x9f8cf0)}}}},
    // 3: rose nebula.
    {H(0x12030d), H(0x3d0c2e), H(0xe0407a), H(0xff9a6b), H(0xffe0ea), H(0xfff3f6), H(0xff6f9a), 5, H(0xff6fa0),
     H(0x4a1530), H(0xff9fbf),
     {{{K::Banded, H(0xff8fa8), H(0xa83a6a)},
       {K::Ringed, H(0xffb27a), H(0xffe4cc)},
       {K::GasGiant, H(0xe05a8a), H(0xffc0a0)},
       {K::Moon, H(0xd0a8b4), H(0x8a6070)},
       {K::Comet, H(0xffe0ec), H(0xff6f9a)},
       {K::Ocean, H(0xc43a78), H(0xffb0c8)},
       {K::Asteroid, H(0x8f6a70), H(0x5c4048)}}}},
    // 4: amber desert suns.
    {H(0x120702), H(0x3f1a06), H(0xe07b22), H(0xffc84a), H(0xffeed0), H(0xfffaf0), H(0xffa733), 6, H(0xffae3f),
     H(0x6b3a14), H(0xffc070),
     {{{K::Moon, H(0xe0b27a), H(0x9a6a3a)},
       {K::Banded, H(0xff9a40), H(0xb04a1c)},
       {K::Ringed, H(0xffd27a), H(0xfff0c8)},
       {K::Asteroid, H(0x9a7050), H(0x604030)},
       {K::Lava, H(0x3a1a0a), H(0xffa020)},
       {K::Comet, H(0xfff0c0), H(0xffa030)},
       {K::GasGiant, H(0xf0c070), H(0xc05a20)}}}},
    // 5: emerald gardens.
    {H(0x010f0a), H(0x063a2a), H(0x1fbf7a), H(0x7fe04a), H(0xdcffe8), H(0xf2fff6), H(0x3ff0a0), 5, H(0x3ff0a8),
     H(0x164a30), H(0x7ff0b0),
     {{{K::Ocean, H(0x1a8a9a), H(0x7fd04a)},
       {K::Moon, H(0xa8c4b0), H(0x5f7a68)},
       {K::Ringed, H(0x6fe0a0), H(0xd8ffe0)},
       {K::GasGiant, H(0x4fc08a), H(0x1a6a5a)},
       {K::Comet, H(0xd8ffe8), H(0x3ff0a0)},
       {K::Asteroid, H(0x6f7a5a), H(0x454d38)},
       {K::Banded, H(0xc0e070), H(0x3a8a50)}}}},
    // 6: frozen teal.
    {H(0x020c14), H(0x0a3040), H(0x30c0d8), H(0x9fe8ff), H(0xe0fbff), H(0xf6feff), H(0x7ff0ff), 8, H(0x8ff4ff),
     H(0x3a6a80), H(0xd0f8ff),
     {{{K::Ice, H(0xe8fbff), H(0x6fd0e8)},
       {K::Ringed, H(0xa0e8f0), H(0xf0ffff)},
       {K::Moon, H(0xc8e0e8), H(0x7f9aa8)},
       {K::Comet, H(0xffffff), H(0x7ff0ff)},
       {K::Ice, H(0x9fd8ff), H(0x3a8ad0)},
       {K::Banded, H(0x7fc8d8), H(0x2a6a8a)},
       {K::Asteroid, H(0x8a9aa4), H(0x58666e)}}}},
    // 7: volcanic crimson.
    {H(0x120203), H(0x3a0a0c), H(0xd0302a), H(0xff7a20), H(0xffe0d0), H(0xfff6ee), H(0xff5030), 6, H(0xff5a30),
     H(0x3a1010), H(0xff7040),
     {{{K::Lava, H(0x2a0c08), H(0xff5a10)},
       {K::Asteroid, H(0x6a4a44), H(0x402c28)},
       {K::Moon, H(0x8a6a64), H(0x4a3430)},
       {K::Lava, H(0x401010), H(0xffc030)},
       {K::Comet, H(0xffe0b0), H(0xff4020)},
       {K::Ringed, H(0xe05040), H(0xffb080)},
       {K::GasGiant, H(0xc03a2a), H(0xff9a50)}}}},
    // 8: royal gold.
    {H(0x0d0a02), H(0x34280a), H(0xd0a020), H(0xff8a40), H(0xfff4d0), H(0xfffcf0), H(0xffd040), 8, H(0xffd34a),
     H(0x5a4a1a), H(0xffe08a),
     {{{K::Ringed, H(0xf0c860), H(0xfff0c0)},
       {K::Banded, H(0xffd070), H(0xb07a20)},
       {K::GasGiant, H(0xe0a040), H(0x8a4a10)},
       {K::Comet, H(0xfff6d0), H(0xffc030)},
       {K::Moon, H(0xd8c8a0), H(0x8a7a58)},
       {K::Asteroid, H(0x8a7a5a), H(0x5a4c34)},
       {K::Lava, H(0x302008), H(0xffd030)}}}},
    // 9: deep indigo with aqua lights.
    {H(0x02030f), H(0x0c1240), H(0x3a40d0), H(0x20e0c0), H(0xd8f0ff), H(0xf0fffc), H(0x40ffd8), 6, H(0x40f0e0),
     H(0x1a2058), H(0x70fff0),
     {{{K::GasGiant, H(0x5a70f0), H(0x20c0c0)},
       {K::Ice, H(0xc0fff4), H(0x40b0d0)},
       {K::Ringed, H(0x6a7aff), H(0x9ffff0)},
       {K::Comet, H(0xe0fffa), H(0x40ffd8)},
       {K::Moon, H(0x9aa0c8), H(0x565c88)},
       {K::Ocean, H(0x2040a0), H(0x40e0a0)},
       {K::Asteroid, H(0x6a6a88), H(0x40405a)}}}},
    // 10: the cosmic heart, every colour at once.
    {H(0x060210), H(0x1e0a3a), H(0x8a3ae0), H(0xff6a9a), H(0xffffff), H(0xffffff), H(0xffe0ff), 8, H(0xf0c0ff),
     H(0x2a1a50), H(0xe0b0ff),
     {{{K::Ringed, H(0xc080ff), H(0xffd0a0)},
       {K::Ocean, H(0x3050d0), H(0xff90c0)},
       {K::Lava, H(0x200a30), H(0xff50c0)},
       {K::Ice, H(0xf0e8ff), H(0xa080ff)},
       {K::GasGiant, H(0xff80b0), H(0x5040d0)},
       {K::Comet, H(0xffffff), H(0xd080ff)},
       {K::Asteroid, H(0x7a6a8a), H(0x4a4060)}}}},
};

}  // namespace

// The reference stays valid for the rest of the program once the table is initialised, so callers
// may hold on to it instead of copying the palette.
const WorldPalette& PaletteFor(int index) {
    // Both ends are inclusive: 10 is the last row, and 11 would read past the table. The check
    // stops debug builds at the faulty call and disappears when NDEBUG is defined.
    assert(index >= 0 && index <= kWorldCount && "PaletteFor: pass 0 (Endless) or a world 1..10");
    // With the assert compiled out, a bad index such as -1 or 11 falls back to row 0, so the
    // caller gets the Endless colours rather than an out-of-bounds read.
    if (index < 0 || index > kWorldCount) index = 0;
    return kPalettes[index];
}

}  // namespace nuxa::art
