#pragma once
// Builds the "InGame" scene, like a scene file would: the round controller's object as the view
// origin with the stage, camera, walls, remover and backdrop riding on it; the spawner with its trap
// templates; the finish line, the crash flash and the collect effect; the floor; and the HUD.
// Everything is made asleep and woken in one go at the end, so every component's Awake sees
// its fields set. Without a game manager (a direct start) the long-lived one is made first.
namespace nuxa {

class Scene;
class SceneManager;
class Engine;

class InGameScene {
public:
    static void Register(SceneManager& scenes);
    static void Build(Scene& scene);
    // Adds the systems a round needs (physics, tweens, input) when the engine lacks them.
    static void EnsureSystems(Engine& engine);
};

}  // namespace nuxa
