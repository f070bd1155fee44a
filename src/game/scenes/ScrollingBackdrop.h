#pragma once
// The space behind the play field: a tiled picture riding with the view that scrolls at a
// fraction of the climb (parallax), so the backdrop drifts while the traps rush past.
// LateUpdate, step 8.
#include "engine/core/Component.h"

namespace nuxa {

class ScrollingBackdrop : public Component {
public:
    float parallax = 0.25f;  // backdrop units per unit of climb

    void LateUpdate() override;
};

}  // namespace nuxa
