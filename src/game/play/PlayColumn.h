#pragma once
// The play field is a portrait column: on a phone it is the whole screen; on a screen wider than
// the 9:16 reference (a landscape window) it is a centred portrait strip, with the walls, the
// spawn columns and the HUD inside it and the sides dressed. Screen pixels, from the left.
#include <algorithm>

#include "engine/platform/Application.h"

namespace nuxa {

struct PlayColumn {
    static constexpr float kAspect = 1080.0f / 1920.0f;  // width over height

    static float Width() {
        const float w = static_cast<float>(Application::ScreenWidth());
        return std::min(w, static_cast<float>(Application::ScreenHeight()) * kAspect);
    }
    static float Left() { return (static_cast<float>(Application::ScreenWidth()) - Width()) / 2; }
    static float Right() { return Left() + Width(); }
};

}  // namespace nuxa
