#pragma once
// The tap hint: an open hand that presses after 0.3 s, with a spot under the finger, and a label
// naming the side the tap will send the star to.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Image;
class Sequence;
struct Sprite;

class TutorialTouchScirpt : public Component {
public:
    static inline TutorialTouchScirpt* instance = nullptr;

    Ref<GameObject> Spote;
    Ref<Image> HandTouch;
    std::shared_ptr<Sprite> Hand1, Hand2;  // open, pressing
    Ref<GameObject> LeftText, RightText;

    void Awake() override { instance = this; }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Shows RightText when the star's heading flag says right, else LeftText.
    void ShowSide(bool right);

private:
    std::shared_ptr<Sequence> seq;
};

}  // namespace nuxa
