/*
 * Enters the gallery's builder in the scene manager under its name, while the entry, play and main
 * scenes each register themselves.
 */
#include "game/scenes/GameScenes.h"

#include "engine/core/SceneManager.h"
#include "game/scenes/EntryScene.h"
#include "game/scenes/Gallery.h"
#include "game/scenes/InGameScene.h"
#include "game/scenes/MainScene.h"

namespace nuxa {

void RegisterGameScenes(SceneManager& scenes) {
    scenes.Register("Gallery", &Gallery::Build);
    EntryScene::Register(scenes);
    InGameScene::Register(scenes);
    MainScene::Register(scenes);
}

}  // namespace nuxa
