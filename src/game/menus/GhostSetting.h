#pragma once
// The settings screen's switches for ghosts (the faint stars of an earlier round in play): the
// player's own best, and the league leader's in Endless rounds against a separate backend. Shows
// the stored choices each time the screen opens and stores a change at once (GhostBest).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Toggle;

class GhostSetting : public Component {
public:
    Ref<Toggle> GhostToggle;
    Ref<Toggle> LeaderToggle;

    void Start() override;
    void OnEnable() override;
};

}  // namespace nuxa
