#pragma once
// The game's pictures, drawn by code at start-up. Names:
//   "PlayerStar/<w>", "Trap/<w>/<p>" (w = 1..10, p = 1..7), "FriendlyStar", "TrapMark/<m>"
//   (m = 1..6, the shape-coding marks),
//   "Background/<i>", "Floor/<i>", "WallGlow/<i>" (i = 0..10, 0 is Endless), "FinishLine", "Glow",
//   "Panel", "PanelDark", "Button", "ButtonGreen", "ButtonRed", "ButtonRound", "Icon/<name>",
//   "Logo", "SliderTrack", "SliderFill", "SliderHandle", "ToggleOn", "ToggleOff", "InputField",
//   "Vignette", "Particle/Spark".
// Drawing is deterministic (the same name gives the same pixels on every run) and may run on
// several threads at once. The whole kit takes about 150 ms on one core (bench/art_kit.cpp);
// each thread that draws keeps a few scratch surfaces (under 1 MB) for reuse.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/art/ArtImage.h"

namespace nuxa::art {

// Every picture name, grouped as above.
std::vector<std::string> Names();
// Throws std::invalid_argument naming the picture when there is no picture of that name.
ArtImage Draw(std::string_view name);
// What Draw(name) gives but its pixels (size, pivot, borders, body radius), at no drawing cost:
// sprites are laid out and collide before their pictures are drawn. Throws as Draw does.
ArtImage Describe(std::string_view name);

}  // namespace nuxa::art
