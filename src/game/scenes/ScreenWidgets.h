#pragma once
// The building blocks of the game's screens (the menu scene's and a round's), in one look: labels,
// panels, wide and round buttons, full-screen backdrops. Sizes and positions are canvas units
// (1080 x 1920 reference); y is measured down from the parent's top edge.
#include <string>

#include "engine/core/Math.h"

namespace nuxa {

class GameObject;
class RectTransform;
class Text;
class Image;
class Button;

namespace widgets {

constexpr Color kGold = Color::Hex(0xFFD45C);
constexpr Color kInk = Color::Hex(0xFFFFFF);
constexpr Color kSoftInk = Color::Hex(0xC8CCF6);
constexpr Color kMuted = Color::Hex(0x8F95C8);
constexpr Color kDim = Color::Hex(0x05061A, 0.78f);
// A button that starts a video takes no press in its first half second: it comes up where the
// player was tapping at play, and a tap meant for the star must not start a video.
constexpr float kVideoArmSeconds = 0.5f;

// Places by the top centre, x from the parent's centre.
void PlaceTop(RectTransform& rt, float x, float y, float w, float h);
Text& Label(const std::string& name, GameObject* parent, const std::string& text, float size,
            Color color = kInk);
// A picture that takes no presses and keeps its shape.
Image& Picture(const std::string& name, GameObject* parent, const std::string& sprite);
// A full-screen backdrop that takes every press (so nothing under it reacts).
GameObject& Backdrop(const std::string& name, GameObject* parent, Color color = kDim);
// A full-screen picture that takes every press (a screen of its own over what lies under it).
GameObject& FullScreen(const std::string& name, GameObject* parent, const std::string& sprite);
// A rounded panel, placed by its top centre.
GameObject& Panel(const std::string& name, GameObject* parent, const char* sprite, float y, float w, float h);
// A wide button with an icon at its left and the label beside it.
Button& WideButton(const std::string& name, GameObject* parent, const std::string& label, const char* face,
                   const char* icon, float y, float w = 640, float h = 150, float x = 0);
// A round icon button with a small caption under it (no caption when empty).
Button& RoundButton(const std::string& name, GameObject* parent, const char* icon, const std::string& caption,
                    float x, float y, float size);
// A screen title with a shadow, across the parent.
Text& Heading(GameObject* parent, const std::string& text, float y, float size = 88);

}  // namespace widgets
}  // namespace nuxa
