#pragma once
// Builds the "Entry" scene, like a scene file would: the start-up object (the start-up
// sequence, the settings owner, the game manager with its sound, the backend components and the
// backend link), the start-up screen (company logo, game logo, loading bar, status line,
// version), the consent panel and the message dialog, and the two ad components.
namespace nuxa {

class Scene;
class SceneManager;
class GameObject;

class EntryScene {
public:
    static void Register(SceneManager& scenes);
    static void Build(Scene& scene);
};

}  // namespace nuxa
