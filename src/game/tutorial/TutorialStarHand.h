#pragma once
// A hand that points at a star: after 0.5 s it moves between StartPos and EndPos, three times
// there and back (0.5 s a move, 0.5 s a rest), then hides. Game time.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class TutorialStarHand : public Component {
public:
    Ref<GameObject> StartPos, EndPos;
    Ref<GameObject> Target;

    void Start() override;
};

}  // namespace nuxa
