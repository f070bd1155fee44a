#pragma once
// Small steps the menu screens share: binding a click with a guard for an unset button, showing
// or hiding an object that may be unset, the back key of this frame, and loading a scene.
#include <cstddef>
#include <functional>
#include <string_view>

#include "engine/core/Ref.h"

namespace nuxa {

class Button;
class GameObject;
class Component;

class MenuParts {
public:
    static void OnClick(const Ref<Button>& button, std::function<void()> handler);
    static void SetShown(const Ref<GameObject>& object, bool shown);
    static void SetShown(Component* component, bool shown);
    static bool IsShown(const Ref<GameObject>& object);
    static bool IsShown(const Component* component);
    // The back key (Escape) was released in this frame and no other screen has taken it yet;
    // the caller takes it.
    static bool BackReleased();
    static void LoadScene(const char* name);
    // Characters of a UTF-8 text (a name's length as the player sees it).
    static size_t CharacterCount(std::string_view text);
};

}  // namespace nuxa
