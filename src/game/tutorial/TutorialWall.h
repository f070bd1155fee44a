#pragma once
// The wall hint's hand: blinks while the pointer (Target) slides between StartPos and EndPos,
// three times there and back, then stays where it ends. Game time.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Image;

class TutorialWall : public Component {
public:
    Ref<Image> Hand;
    Ref<GameObject> StartPos, EndPos;
    Ref<GameObject> Target;

    void Start() override;
};

}  // namespace nuxa
