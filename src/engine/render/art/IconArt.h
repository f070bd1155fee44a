#pragma once
// 128 x 128 icons on a transparent ground, and the game's logo mark. Most icons are white with a
// soft dark shadow, so a colour mod tints the glyph and leaves the shadow dark; the stars, the
// trophy and the heart carry their own colours.
#include <string_view>
#include <vector>

#include "engine/render/art/ArtImage.h"

namespace nuxa::art {

const std::vector<std::string_view>& IconNames();
// Returns false (and leaves `out` alone) when there is no icon of that name.
bool DrawIcon(std::string_view name, ArtImage& out);
ArtImage DrawLogo();  // 256 x 256

}  // namespace nuxa::art
