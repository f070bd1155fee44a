#pragma once
// Points once per installation at the button that switches the control type: a glow (Fader)
// behind it that stays for the round and a hand (Target) that goes after 2 s of game time. Not
// during the guided mission. Remembered in the plain preference "ControlsInGame".
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class TutorialControlHandIngame : public Component {
public:
    Ref<GameObject> Fader;
    Ref<GameObject> Target;

    static constexpr const char* kShownKey = "ControlsInGame";

    void Start() override;
};

}  // namespace nuxa
