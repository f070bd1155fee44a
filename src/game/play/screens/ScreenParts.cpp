/*
 * Both helpers quietly do nothing when a part they need is unset, so screens can pass optional
 * buttons and pictures.
 */
#include "game/play/screens/ScreenParts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace nuxa {

void ScreenParts::OnClick(const Ref<Button>& button, std::function<void()> handler) {
    // Adds to the handlers already there and replaces none.
    if (button) button->onClick += std::move(handler);
}

void ScreenParts::SetIcon(const Ref<Button>& button, const std::shared_ptr<Sprite>& sprite) {
    if (!button || !sprite) return;
    Transform* icon = button->transform().Find("Icon");
    if (Image* image = icon ? icon->gameObject().GetComponent<Image>() : nullptr) image->sprite = sprite;
}

}  // namespace nuxa
