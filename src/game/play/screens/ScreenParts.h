#pragma once
// Small steps the in-game screens share: binding a click with a guard for an unset button, and
// putting a picture on a button's "Icon" child.
#include <functional>
#include <memory>

#include "engine/core/Ref.h"

namespace nuxa {

class Button;
struct Sprite;

class ScreenParts {
public:
    static void OnClick(const Ref<Button>& button, std::function<void()> handler);
    static void SetIcon(const Ref<Button>& button, const std::shared_ptr<Sprite>& sprite);
};

}  // namespace nuxa
