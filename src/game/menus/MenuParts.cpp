/*
 * Carries out the menu screens' common steps through static methods that hold no state, and lets
 * an unset button, object or component pass without effect.
 */
#include "game/menus/MenuParts.h"

#include "engine/app/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"

namespace nuxa {

void MenuParts::OnClick(const Ref<Button>& button, std::function<void()> handler) {
    // Handlers add up, so a screen that binds in OnEnable must do so once.
    if (button) button->onClick += std::move(handler);
}

void MenuParts::SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void MenuParts::SetShown(Component* component, bool shown) {
    if (component) component->gameObject().SetActive(shown);
}

bool MenuParts::IsShown(const Ref<GameObject>& object) {
    // The whole chain of parents counts: an object switched on under a hidden parent is not shown.
    return object && object->activeInHierarchy();
}

bool MenuParts::IsShown(const Component* component) {
    return component && component->gameObject().activeInHierarchy();
}

bool MenuParts::BackReleased() {
    return Input::TakeKeyUp(KeyCode::Escape);
}

void MenuParts::LoadScene(const char* name) {
    SceneManager& scenes = Engine::Current().Scenes();
    if (!scenes.IsRegistered(name)) {
        Log::Error(std::string("MENU: there is no scene \"") + name + "\" to load");
        return;
    }
    scenes.LoadScene(name);
}

size_t MenuParts::CharacterCount(std::string_view text) {
    size_t count = 0;
    for (unsigned char c : text) {
        // Skips UTF-8 continuation bytes (10xxxxxx), so "é", stored as C3 A9, counts as one.
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}

}  // namespace nuxa
