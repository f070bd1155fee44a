#pragma once
// Names the crash menu after what ended the run of play each time it is shown: a crash, a new
// best score, or the finish line while the scene has no mission result screen (then there is
// nothing to continue, and the continue button is hidden). Under the continue button it says
// what the offer is (how many continues are left in the run) or, when the button is greyed, why.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class IngameManagers;
class Text;

class CrashMenuTitle : public Component {
public:
    Ref<IngameManagers> round;  // the round whose crash menu it is (set by the HUD's builder)
    Ref<Text> title;
    Ref<Text> scoreLabel;
    Ref<GameObject> continueButton;
    Ref<Text> note;

    void OnEnable() override;
    void Update() override;
};

}  // namespace nuxa
