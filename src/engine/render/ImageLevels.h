#pragma once
// Smaller copies of a picture for renderers that shrink by sampling the nearest pixel: each
// level halves the one before with a 2 x 2 box filter (averaged with premultiplied alpha, so
// edges do not darken), down to `minSize` pixels on the short side. Safe on any thread.
#include <vector>

#include "engine/render/art/ArtImage.h"

namespace nuxa {

ArtImage HalveImage(const ArtImage& image);
std::vector<ArtImage> SmallerLevels(const ArtImage& image, int minSize = 16);

}  // namespace nuxa
