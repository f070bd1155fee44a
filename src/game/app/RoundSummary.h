#pragma once
// Keeps the run summary (--summary) in step with the round: score, best score, stars, crashes,
// continues and the result. Lives on the long-lived game-manager object; LateUpdate, step 8.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/play/RoundPhase.h"

namespace nuxa {

class IngameManagers;

class RoundSummary : public Component {
public:
    void LateUpdate() override;

private:
    Ref<IngameManagers> round;
    RoundPhase lastPhase = RoundPhase::Ready;
    int crashes = 0;
};

}  // namespace nuxa
