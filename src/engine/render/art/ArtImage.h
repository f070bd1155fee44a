#pragma once
// A picture of the art kit in memory, ready to become a texture.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace nuxa {

struct ArtImage {
    int width = 0, height = 0;
    // Row-major from the top-left, 0xAARRGGBB, straight (not premultiplied) alpha.
    std::vector<uint32_t> pixels;
    // Point the sprite is placed and rotated about, as a fraction of the size from the top-left
    // (y grows downwards). A comet's pivot sits on its head, not in the middle of its tail.
    float pivotX = 0.5f, pivotY = 0.5f;
    // Radius in pixels of the solid part of a body (what a collider should match); 0 when the
    // picture is not a body.
    float bodyRadius = 0.0f;
    // Nine-slice borders in pixels: these edges keep their size when the picture is stretched.
    // All zero for pictures that are only scaled.
    int borderLeft = 0, borderTop = 0, borderRight = 0, borderBottom = 0;

    uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool IsNineSlice() const { return borderLeft + borderTop + borderRight + borderBottom > 0; }
};

}  // namespace nuxa
