#pragma once
// The finish line of a mission: kept at the finish height under the view origin (Update,
// step 5, Mission rounds only), it ends trap spawning once it comes within 10 units of the view
// origin. When the star reaches it the view stops, the star disappears and, 2 s of real time
// later, the round is decided: won with at least one collected star, lost with none.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Animator;
class IngameManagers;
class RoundState;

class FinishLine : public Component {
public:
    Ref<Animator> Animation;
    // The round it decides, and the round controller whose view it follows (set by the scene).
    std::shared_ptr<RoundState> State;
    Ref<IngameManagers> Round;

    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void showFinishUI();

private:
    Routine ShowResult();
    bool reached = false;
};

}  // namespace nuxa
