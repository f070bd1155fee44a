#pragma once
// One world cell of the mission map's world list: the world's title picture, open or locked,
// "{won}/{all}" points of its levels and the points it requires. Redrawn each time the list is
// shown; a click opens the world's level list only while the cell shows it open.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/MetaData.h"

namespace nuxa {

class Image;
class Text;
class Button;
class MissionUIScript;

class PlanetUIItemScript : public Component {
public:
    Ref<Image> Title;
    Ref<GameObject> Open;
    Ref<GameObject> Lock;
    Ref<GameObject> Required;
    Ref<Text> StarText;
    Ref<Text> RequiredText;
    MetaData::SolerPower SolarPower = MetaData::SolerPower::Planet_1;
    int Index = 1;  // 1-based world number passed to the level list
    Ref<Button> ButtonMission;
    // The level list the cell opens (the main menu's MissionUI; set with the scene).
    Ref<MissionUIScript> MissionUI;

    void OnEnable() override;

    // Draws the cell from the world model.
    void Refresh();
    void OpenMission();
    void StatusOpened(int required, int parsentage, int allparsentage);
    void StatusLock(int required, int parsentage, int allparsentage);

private:
    int winlevel = 0;
    int requiredlevel = 0;
    bool bound = false;
};

}  // namespace nuxa
