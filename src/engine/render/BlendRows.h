#pragma once
// Row loops for drawing into a 0xAARRGGBB frame the way SDL blends, over pictures kept with
// premultiplied alpha (so "over" is one multiply-add per channel, which the compiler turns into
// vector code): each result is within 1 of SDL's straight-alpha blend of the same picture.
// Pure functions on caller-owned rows, safe on any thread.
#include <cstdint>

namespace nuxa {

class BlendRows {
public:
    // A straight-alpha pixel as premultiplied.
    static uint32_t Premultiply(uint32_t argb);
    static void PremultiplyRow(uint32_t* pixels, int count);
    // dst = src + dst * (1 - src alpha), on all four channels (SDL's alpha blend).
    static void Over(uint32_t* dst, const uint32_t* src, int count);
    // dst += src on colour, alpha kept, saturating (SDL's additive blend).
    static void Add(uint32_t* dst, const uint32_t* src, int count);
    // out = src tinted by a straight-alpha colour 0xAARRGGBB (colour and alpha both scaled), as
    // SDL's colour and alpha modulation of the same picture would leave it, premultiplied.
    static void Modulate(uint32_t* out, const uint32_t* src, int count, uint32_t tint);
    // Over, with one premultiplied colour for the whole row (a translucent fill).
    static void FillOver(uint32_t* dst, uint32_t premultiplied, int count);
};

}  // namespace nuxa
