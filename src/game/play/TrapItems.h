#pragma once
// A falling trap: moves down by Speed world units per second of game time (Update, step 5) and
// crashes the star on contact. Within 5 units of the finish line it is swallowed: it shrinks to
// nothing while moving onto the line, stops falling and can no longer hurt the star.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Collider2D;

class TrapItems : public Component {
public:
    float Speed = 10;
    bool StopMoveAtFinishLine = false;
    bool EnableCollisionPlayer = true;
    // The finish line (handed in by the spawner); it takes part only while it is in the scene's
    // play (Mission rounds).
    Ref<GameObject> FinishLine;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;

private:
    Ref<Collider2D> body;
};

}  // namespace nuxa
