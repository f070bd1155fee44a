#pragma once
// Registers every scene of the game with the scene manager: "Entry" (where a plain start lands),
// "Main", "InGame" and the art "Gallery".
namespace nuxa {

class SceneManager;

void RegisterGameScenes(SceneManager& scenes);

}  // namespace nuxa
