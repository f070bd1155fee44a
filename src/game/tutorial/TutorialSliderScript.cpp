/*
 * Each enabling shows one side's arrow and turns the hand from the middle rotation to that side's
 * rotation at an even rate.
 */
#include "game/tutorial/TutorialSliderScript.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenShortcuts.h"

namespace nuxa {

void TutorialSliderScript::OnEnable() {
    if (!once) {
        once = true;
        Swipe(true);
    } else {
        Swipe(IsRight);
    }
}

void TutorialSliderScript::Swipe(bool right) {
    if (RightRotate) RightRotate->SetActive(right);
    if (LeftRotate) LeftRotate->SetActive(!right);
    if (!Hand) return;
    // Starting again from the middle makes a repeated showing turn the full way.
    if (MiddeleObject) Hand->transform().SetEulerAngles(MiddeleObject->transform().eulerAngles());
    const Ref<GameObject>& towards = right ? RightSlideObj : LeftSlideObj;
    if (towards)
        DORotate(Hand->transform(), towards->transform().eulerAngles(), Duration)->SetEase(Ease::Linear);
}

}  // namespace nuxa
