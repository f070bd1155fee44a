#pragma once
// The swipe hint: a hand that turns from the middle towards the side to swipe to, with that
// side's arrow. The first showing always swipes right; later ones the side given by IsRight.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class TutorialSliderScript : public Component {
public:
    static inline TutorialSliderScript* instance = nullptr;

    float Duration = 1;
    Ref<GameObject> MiddeleObject;
    Ref<GameObject> RightRotate, LeftRotate;
    // Only their rotations are used: where the hand turns to.
    Ref<GameObject> RightSlideObj, LeftSlideObj;
    Ref<GameObject> Hand;
    bool IsRight = true;
    bool once = false;

    void Awake() override { instance = this; }
    void OnEnable() override;
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }

private:
    void Swipe(bool right);
};

}  // namespace nuxa
