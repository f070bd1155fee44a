#pragma once
// The two small logo animations of the start-up screen.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Image;
class Text;

// After DurationTostart seconds, fades Logo to the opacity `full` over Duration seconds.
class LogoFaderScript : public Component {
public:
    Ref<Image> Logo;
    float Duration = 0.8f;
    float DurationTostart = 0.2f;
    float full = 1;

    void Start() override;
};

// After DurationTostart seconds, fills Logo to 1 and tints Texts to opaque white, each over 1 s
// (two independent sequences).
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
