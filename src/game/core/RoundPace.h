#pragma once
// Plays the round at the player's game speed (Comfort): the engine's pace while the round's
// scene lives, full speed again when it goes. Notes an assisted round in the run's summary.
#include "engine/core/Component.h"

namespace nuxa {

class RoundPace : public Component {
public:
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace nuxa
