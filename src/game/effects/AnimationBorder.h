#pragma once
// Border pieces of a panel that slide up and down by Max, endlessly: the two "1" pieces one way,
// the two "2" pieces the other. Hiding the object pauses the timeline; showing it again plays on
// from there.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace nuxa {

class Image;
class Sequence;

class AnimationBorder : public Component {
public:
    Ref<Image> LeftImg1, LeftImg2, RightImg1, RightImg2;
    float Duration = 1;
    float Max = 20;
    Ease esy = Ease::InOutSine;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    const std::shared_ptr<Sequence>& Timeline() const { return Seq; }

private:
    void Slide(const Ref<Image>& piece, float by);
    std::shared_ptr<Sequence> Seq;
};

}  // namespace nuxa
