#pragma once
// The settings screen's switch for ghosts (the faint stars of a best round in play): shows the
// stored choice each time the screen opens and stores a change at once (GhostBest).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Toggle;

class GhostSetting : public Component {
public:
    Ref<Toggle> GhostToggle;

    void Start() override;
    void OnEnable() override;
};

}  // namespace nuxa
