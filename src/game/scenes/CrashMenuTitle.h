#pragma once
// Names the crash menu after what ended the run of play each time it is shown: a crash, or the
// finish line while the scene has no mission result screen (then there is nothing to continue,
// and the continue button is hidden).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Text;

class CrashMenuTitle : public Component {
public:
    Ref<Text> title;
    Ref<GameObject> continueButton;

    void OnEnable() override;
};

}  // namespace nuxa
