#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Image;

// A logo of the start-up screen: after DurationTostart seconds, fades Logo to the opacity
// `full` over Duration seconds.
class LogoFaderScript : public Component {
public:
    Ref<Image> Logo;
    float Duration = 0.8f;
    float DurationTostart = 0.2f;
    float full = 1;

    void Start() override;
};

}  // namespace nuxa
