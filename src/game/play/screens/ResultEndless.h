#pragma once
// A plain Endless overlay: it only tells the round that a panel is up while it is shown.
#include "game/play/screens/GenericUIScript.h"

namespace nuxa {

class ResultEndless : public GenericUIScript {
public:
    void OnEnable() override { Show(); }
    void OnDisable() override { Hide(); }
};

}  // namespace nuxa
