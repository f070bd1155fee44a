#include "game/scenes/GameScenes.h"

#include "engine/core/SceneManager.h"
#include "game/scenes/Gallery.h"

namespace nuxa {

void RegisterGameScenes(SceneManager& scenes) {
    scenes.Register("Gallery", &Gallery::Build);
}

}  // namespace nuxa
