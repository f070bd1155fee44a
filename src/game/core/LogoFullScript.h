#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Image;
class Text;

// A logo of the start-up screen: after DurationTostart seconds, fills Logo to 1 and tints Texts
// to opaque white, each over 1 s (two independent sequences).
class LogoFullScript : public Component {
public:
    Ref<Image> Logo;
    Ref<Text> Texts;
    float Duration = 1;
    float DurationTostart = 0.3f;
    float DurationToStartText = 0;  // not used

    void Start() override;
};

}  // namespace nuxa
