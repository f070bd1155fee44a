#include "engine/render/BlendRows.h"

// At -O2 GCC vectorises only loops that need no scalar tail; these loops are the software
// frame's inner loops and pay for the tail many times over.
#if defined(__GNUC__) && !defined(__clang__)
#define NUXA_VECTOR_LOOP __attribute__((optimize("vect-cost-model=dynamic")))
#else
#define NUXA_VECTOR_LOOP
#endif

namespace nuxa {
namespace {

// x * a / 255 for two 8-bit channels packed at bits 0 and 16, rounded.
inline uint32_t Scale2(uint32_t pair, uint32_t a) {
    uint32_t v = pair * a + 0x00800080u;
    return ((v + ((v >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

}  // namespace

uint32_t BlendRows::Premultiply(uint32_t p) {
    const uint32_t a = p >> 24;
    return (a << 24) | (Scale2(p & 0x00FF00FFu, a)) | (Scale2((p >> 8) & 0x000000FFu, a) << 8);
}

void BlendRows::PremultiplyRow(uint32_t* pixels, int count) {
    for (int i = 0; i < count; ++i) pixels[i] = Premultiply(pixels[i]);
}

NUXA_VECTOR_LOOP void BlendRows::Over(uint32_t* __restrict dst, const uint32_t* __restrict src, int count) {
    for (int i = 0; i < count; ++i) {
        const uint32_t s = src[i], d = dst[i];
        const uint32_t keep = 255 - (s >> 24);
        dst[i] = s + (Scale2(d & 0x00FF00FFu, keep) | (Scale2((d >> 8) & 0x00FF00FFu, keep) << 8));
    }
}

NUXA_VECTOR_LOOP void BlendRows::Add(uint32_t* __restrict dst, const uint32_t* __restrict src, int count) {
    for (int i = 0; i < count; ++i) {
        const uint32_t s = src[i], d = dst[i];
        uint32_t rb = (d & 0x00FF00FFu) + (s & 0x00FF00FFu);
        uint32_t g = (d & 0x0000FF00u) + (s & 0x0000FF00u);
        rb |= ((rb >> 8) & 0x00010001u) * 0xFF;  // saturate
        g |= ((g >> 8) & 0x00000100u) * 0xFF;
        dst[i] = (d & 0xFF000000u) | (rb & 0x00FF00FFu) | (g & 0x0000FF00u);
    }
}

NUXA_VECTOR_LOOP void BlendRows::Modulate(uint32_t* __restrict out, const uint32_t* __restrict src, int count,
                                          uint32_t tint) {
    // Premultiplied, every channel carries the alpha: colour scales by its tint times the alpha's.
    const uint32_t ta = tint >> 24;
    const uint32_t tr = Scale2((tint >> 16) & 0xFF, ta), tg = Scale2((tint >> 8) & 0xFF, ta),
                   tb = Scale2(tint & 0xFF, ta);
    for (int i = 0; i < count; ++i) {
        const uint32_t s = src[i];
        out[i] = (Scale2(s >> 24, ta) << 24) | (Scale2((s >> 16) & 0xFF, tr) << 16) |
                 (Scale2((s >> 8) & 0xFF, tg) << 8) | Scale2(s & 0xFF, tb);
    }
}

NUXA_VECTOR_LOOP void BlendRows::FillOver(uint32_t* __restrict dst, uint32_t s, int count) {
    const uint32_t keep = 255 - (s >> 24);
    for (int i = 0; i < count; ++i) {
        const uint32_t d = dst[i];
        dst[i] = s + (Scale2(d & 0x00FF00FFu, keep) | (Scale2((d >> 8) & 0x00FF00FFu, keep) << 8));
    }
}

}  // namespace nuxa
