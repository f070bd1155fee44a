#include "game/scenes/GameScenes.h"

#include "engine/core/SceneManager.h"

namespace nuxa {

void RegisterGameScenes(SceneManager& scenes) {
    (void)scenes;
}

}  // namespace nuxa
