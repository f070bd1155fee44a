#include "game/scenes/GameScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/InitializerManager.h"
#include "game/scenes/EntryScene.h"
#include "game/scenes/Gallery.h"
#include "game/scenes/InGameScene.h"
#include "game/scenes/MainScene.h"

namespace nuxa {
namespace {

// A stand-in "Main" until the menu scene is registered: shows that the start-up arrived.
void RegisterMainStandIn(SceneManager& scenes) {
    if (scenes.IsRegistered(MetaData::ConstVariable::Scenes::MainScene)) return;
    scenes.Register(MetaData::ConstVariable::Scenes::MainScene, [](Scene&) {
        if (InitializerManager::instance && InitializerManager::instance->Container)
            InitializerManager::instance->Container->SetActive(false);
        Canvas& canvas = UiFactory::CreateCanvas("MainCanvas");
        Text& title = UiFactory::CreateText("Title", &canvas.gameObject(), "MAIN MENU", 96);
        RectTransform::Of(title).Stretch();
    });
}

}  // namespace

void RegisterGameScenes(SceneManager& scenes) {
    scenes.Register("Gallery", &Gallery::Build);
    EntryScene::Register(scenes);
    InGameScene::Register(scenes);
    MainScene::Register(scenes);
    RegisterMainStandIn(scenes);
}

}  // namespace nuxa
