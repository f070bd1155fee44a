#pragma once
// A single twinkling star: dark for Duration, then fades in and out over Speed each, endlessly.
// With isRandom each star gets its own rhythm (so a sky of them never blinks in step).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Image;
class Sequence;

class StarsScript : public Component {
public:
    Ref<Image> StarImage;
    bool isRandom = false;
    float Duration = 1;
    float Speed = 1;

    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Sequence> seq;
};

}  // namespace nuxa
