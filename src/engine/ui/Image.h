#pragma once
// Draws a sprite of the art kit (or a plain rectangle of `color` when it has none) in its
// RectTransform. Bordered sprites (panels, buttons) are nine-sliced, their corners kept at the
// canvas scale. `fillAmount` (0..1) shows part of the picture: from the left or right
// (Horizontal), from the bottom or top (Vertical), or a clockwise sweep from the top (Radial360,
// drawn as thin strips). `color` and `fillAmount` are what colour and fill tweens animate.
#include <memory>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace nuxa {

struct Sprite;

class Image : public Graphic {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };
    // Horizontal: Left / Right. Vertical: Bottom / Top. Radial360: the sweep starts at Top.
    enum class FillOrigin { Left, Right, Bottom, Top };

    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Bordered sprites are nine-sliced unless this is false.
    bool sliced = true;

    // Sets the sprite by art-kit name ("Icon/Pause"); an unknown name leaves no sprite (logged).
    void SetSprite(std::string_view name);
    const std::string& spriteName() const;

    void Draw(const UiDrawContext& context) override;

    // The parts of the unit square that a radial fill shows, as strips (u0, v0, u1, v1 with v
    // from the bottom); exposed for tests.
    struct Part {
        float u0, v0, u1, v1;
    };
    static std::vector<Part> RadialParts(float fillAmount, bool clockwise, int columns = 24, int rows = 48);
};

}  // namespace nuxa
