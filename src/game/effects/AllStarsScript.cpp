/*
 * Runs an endless coroutine that fades randomly chosen stars in and out. Start collects one image
 * per child of Container, Pick fills the slots of x with indices into that list, and each step of
 * Twinkling hands the next four slots to TwinkleGroup.
 */
#include "game/effects/AllStarsScript.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"
#include "game/effects/EffectsRandom.h"

namespace nuxa {

void AllStarsScript::Start() {
    StarImage.clear();
    if (Container) {
        for (Transform* child : Container->transform().Children())
            StarImage.emplace_back(child->gameObject().GetComponent<Image>());
    }
    // With no stars, Pick would yield index 0 and the at() in Twinkle would throw.
    if (!StarImage.empty()) StartCoroutine(Twinkling());
}

void AllStarsScript::Pick() {
    for (int& index : x) index = EffectsRandom::Range(0, static_cast<int>(StarImage.size()));
}

void AllStarsScript::TwinkleGroup(int first) {
    for (int i = first; i < first + 4; ++i) Twinkle(x[static_cast<size_t>(i)]);
}

void AllStarsScript::Twinkle(int index) {
    const Ref<Image> star = StarImage.at(static_cast<size_t>(index));
    if (!star) return;
    const float speed = Speed;
    // The lambda holds its own star and speed, so a new Pick cannot redirect a running fade.
    DOFade(*star, 1, speed)->OnComplete([star, speed] {
        if (star) DOFade(*star, 0, speed);
    });
}

Routine AllStarsScript::Twinkling() {
    Pick();
    co_await WaitForSeconds{duration / 10};
    while (true) {
        TwinkleGroup(0);
        co_await WaitForSeconds{duration * 0.125f};
        TwinkleGroup(4);
        co_await WaitForSeconds{duration / 6};
        TwinkleGroup(8);
        co_await WaitForSeconds{duration * 0.25f};
        TwinkleGroup(12);
        co_await WaitForSeconds{duration * 0.5f};
        TwinkleGroup(16);
        // The last group has already started, so these picks serve the next round.
        Pick();
        co_await WaitForSeconds{duration / 10};
    }
}

}  // namespace nuxa
