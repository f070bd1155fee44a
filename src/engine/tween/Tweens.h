#pragma once
// Making and stopping tweens by hand. The property shortcuts are in TweenShortcuts.h.
//   auto t = Tweens::To<float>(image.Life(), [&] { return level; }, [&](const float& v) { level = v; }, 1,
//   0.5f);
// The getter and setter are only called while `target` is alive (pass null for no target).
#include <memory>

#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

namespace nuxa {

class Tweens {
public:
    template <typename V>
    static std::shared_ptr<ValueTween<V>> To(std::shared_ptr<Liveness> target,
                                             typename ValueTween<V>::Getter get,
                                             typename ValueTween<V>::Setter set, V end, float seconds) {
        auto tween =
            std::make_shared<ValueTween<V>>(std::move(target), std::move(get), std::move(set), end, seconds);
        TweenManager::Register(tween);
        return tween;
    }

    // Kills the running tweens that animate this object (or are linked to it); returns how many.
    static int Kill(const Object& target);
    static int Kill(const Transform& target);
    static int KillAll();
    static int ActiveCount();
};

}  // namespace nuxa
