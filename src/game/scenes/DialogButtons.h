#pragma once
// Keeps a message dialog's Ok button in the middle of its row while the Cancel button is hidden
// (an Ok-only message), and beside Cancel otherwise. Step 8, so it follows the caller's choice
// in the frame it is made.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class RectTransform;

class DialogButtons : public Component {
public:
    Ref<RectTransform> ok;
    Ref<GameObject> cancel;
    float besideX = 0;  // Ok's left edge beside Cancel, canvas units from the panel's left
    float aloneX = 0;   // Ok's left edge alone, in the middle

    void LateUpdate() override;
};

}  // namespace nuxa
