#pragma once
// Screen markers that only say where something is (the wall lines, the spawn columns) need the
// UI's layout once per screen size, not every frame: this keeps their group laid out for the
// first frame and after every change of the screen's size, and hidden from the layout pass
// otherwise. Their RectTransforms keep the rectangles of their last layout. LateUpdate, step 8.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class StaticMarkers : public Component {
public:
    Ref<GameObject> group;

    void LateUpdate() override;

private:
    int width = 0, height = 0;
    bool laidOut = false;
};

}  // namespace nuxa
