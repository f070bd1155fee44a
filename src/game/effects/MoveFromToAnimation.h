#pragma once
// Moves its object from StartPos to EndPos (after a wait of Duration, over `speed` seconds,
// linear), once or, with isLoop, again and again. Hiding the object stops it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Sequence;

class MoveFromToAnimation : public Component {
public:
    float speed = 1;
    Ref<GameObject> StartPos, EndPos;
    std::shared_ptr<Sequence> tweener;
    bool isLoop = false;
    float Duration = 0;

    void Start() override { Round(); }
    void OnDisable() override;

private:
    void Round();
    void PutAtStart();
};

}  // namespace nuxa
