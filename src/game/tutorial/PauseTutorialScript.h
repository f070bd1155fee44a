#pragma once
// A trigger point on the first mission's track. When the star reaches it the star stops, the
// hint overlay shows the gesture for the point's step, and only that gesture moves the star on
// (first contact only). A wall-hint point instead shows the wall hint, every time it is passed.
#include "engine/core/Component.h"
#include "game/core/MetaData.h"

namespace nuxa {

class PauseTutorialScript : public Component {
public:
    bool once = false;
    bool TriggerAniimationWalls = false;
    bool isRight = false;
    MetaData::Tutorial Enum = MetaData::Tutorial::None;

    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace nuxa
