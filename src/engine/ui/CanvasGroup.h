#pragma once
// Fades and locks a whole subtree at once (screens fade in): alpha multiplies into every
// graphic below; interactable = false makes every widget below non-interactable (they look
// disabled and get no input); blocksRaycasts = false lets the pointer pass through the subtree
// as if it were not there. Groups nest by multiplying and AND-ing.
#include "engine/core/Component.h"

namespace nuxa {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace nuxa
