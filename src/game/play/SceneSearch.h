#pragma once
// Looking up scene objects by tag, the way the play code finds the player star.
#include <string_view>

#include "engine/app/Engine.h"
#include "engine/core/GameObject.h"

namespace nuxa {

class SceneSearch {
public:
    // The first active object with this tag, searching roots and their children in order.
    static GameObject* FindWithTag(std::string_view tag) {
        Engine* engine = Engine::CurrentOrNull();
        if (!engine) return nullptr;
        for (GameObject* root : engine->Scenes().RootObjects()) {
            if (GameObject* found = Search(*root, tag)) return found;
        }
        return nullptr;
    }

private:
    static GameObject* Search(GameObject& object, std::string_view tag) {
        if (!object.activeInHierarchy()) return nullptr;
        if (object.CompareTag(tag)) return &object;
        for (Transform* child : object.transform().Children()) {
            if (GameObject* found = Search(child->gameObject(), tag)) return found;
        }
        return nullptr;
    }
};

}  // namespace nuxa
