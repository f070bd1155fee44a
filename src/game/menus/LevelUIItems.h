#pragma once
// One level cell of the mission map's level list: its number, lock, stars and the play mark of
// the level that is next. Redrawn from the world model each time its world is opened; only won
// cells and the current one answer a click.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/world/ZelmoraCore.h"

namespace nuxa {

class Image;
class Text;
class Button;
class MissionUIScript;

class LevelUIItems : public Component {
public:
    int Index = 0;  // 1-based level number shown
    Ref<Image> BackGroundImage;
    Ref<GameObject> PlayIcon;
    Ref<GameObject> LockIcon;
    std::vector<Ref<GameObject>> Stars;  // at least 3
    Ref<::nuxa::Text> Text;
    ZelmoraCore::Level Level;
    Ref<Button> ThisButton;
    bool isCurrent = false;
    // The level list this cell belongs to (set with the scene).
    Ref<MissionUIScript> List;

    void OnEnable() override;

    void DefaltLevel();
    void EnableLevel();
    void CurrentLevel();
    void DisableCurrant();
    void Prossess(int i, const ZelmoraCore::Level& lvl);
    // Starts the cell's level: the game manager gets mode, level and indices, "InGame" loads.
    void PlayMission();

private:
    void OnClicked();
    bool bound = false;
};

}  // namespace nuxa
