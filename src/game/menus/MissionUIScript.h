#pragma once
// The level list of one world on the mission map: the world's background and title picture, one
// cell per level (locked, won with its stars, or current), the stars earned in the world, and
// the tester shortcuts that win the current level outright. It lies over the main menu.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/MetaData.h"
#include "game/world/ZelmoraCore.h"

namespace nuxa {

struct Sprite;
class Image;
class Text;
class Button;
class LevelUIItems;

class MissionUIScript : public Component {
public:
    std::shared_ptr<Sprite> BGLevelGray;
    std::shared_ptr<Sprite> BGLevelColor;
    // ImageLevel1 .. ImageLevel10 and TitleLevel1 .. TitleLevel10, by world number - 1.
    std::array<std::shared_ptr<Sprite>, MetaData::kWorldCount> ImageLevel;
    std::array<std::shared_ptr<Sprite>, MetaData::kWorldCount> TitleLevel;
    Ref<Image> BackGround;
    Ref<Image> Title;
    Ref<Text> WorldName;  // the world's name over the list (optional)
    Ref<Button> RightButton, LeftButton;
    Ref<Text> TotalsText;
    Ref<Button> CloseButton;
    std::vector<Ref<LevelUIItems>> Levels;
    Ref<GameObject> Page1, Page2;
    MetaData::SolerPower CurrantPlanet = MetaData::SolerPower::Planet_1;
    ZelmoraCore::Level CurrantLevel;
    int winlevel = 0;
    int currant = 0;
    Ref<Button> SkipMissionBtn1, SkipMissionBtn2, SkipMissionBtn3;
    int currantindex = 0;

    // The word a tester puts in a name part ("Nova_qzx"); a deployment setting. Empty: no one
    // is a tester.
    static inline std::string TesterWord;

    void OnEnable() override;
    void Update() override;

    void OpenMission(int index);
    void InitLevels(MetaData::SolerPower plant);
    void CloseUI();
    void EnablePage1();
    void EnablePage2();
    void TesterMode();
    bool ScritName() const;
    void Win(int countstar);

private:
    bool bound = false;
};

}  // namespace nuxa
