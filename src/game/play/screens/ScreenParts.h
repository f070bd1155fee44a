#pragma once
// Small steps the in-game screens share: binding a click with a guard for an unset button,
// putting a picture on a button's "Icon" child, and showing or hiding a part that may be unset.
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Button;
struct Sprite;

class ScreenParts {
public:
    static void OnClick(const Ref<Button>& button, std::function<void()> handler);
    static void SetIcon(const Ref<Button>& button, const std::shared_ptr<Sprite>& sprite);

    template <typename T>
    static bool IsShown(const Ref<T>& part) {
        return part && part->gameObject().activeSelf();
    }
    template <typename T>
    static void SetShown(const Ref<T>& part, bool shown) {
        if (part) part->gameObject().SetActive(shown);
    }
    static void SetShown(const Ref<GameObject>& object, bool shown) {
        if (object) object->SetActive(shown);
    }
};

}  // namespace nuxa
