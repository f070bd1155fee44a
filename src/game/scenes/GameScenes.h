#pragma once
// Registers every scene of the game with the scene manager ("Gallery" now; "Entry", "Main" and
// "InGame" as they are built).
namespace nuxa {

class SceneManager;

void RegisterGameScenes(SceneManager& scenes);

}  // namespace nuxa
