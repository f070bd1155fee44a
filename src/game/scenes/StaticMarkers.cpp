#include "game/scenes/StaticMarkers.h"

#include "engine/platform/Application.h"

namespace nuxa {

void StaticMarkers::LateUpdate() {
    if (!group) return;
    const int w = Application::ScreenWidth(), h = Application::ScreenHeight();
    if (w != width || h != height) {
        width = w;
        height = h;
        laidOut = false;
        group->SetActive(true);  // laid out by the next frame's first layout pass
        return;
    }
    if (!laidOut) {
        laidOut = true;
        group->SetActive(false);
    }
}

}  // namespace nuxa
