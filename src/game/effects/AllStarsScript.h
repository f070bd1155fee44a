#pragma once
// A twinkling star field: every child of Container is a star image; in rounds of five steps,
// four stars picked at random (repeats allowed) fade in and out at each step. Waits run on game
// time for as long as the field is shown.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Image;

class AllStarsScript : public Component {
public:
    std::vector<Ref<Image>> StarImage;
    Ref<GameObject> Container;
    float Speed = 0.5f;  // fade time, seconds
    float duration = 1;  // base of the waits, seconds
    std::array<int, 20> x{};

    void Start() override;

private:
    Routine Twinkling();
    void Pick();
    void TwinkleGroup(int first);
    void Twinkle(int index);
};

}  // namespace nuxa
