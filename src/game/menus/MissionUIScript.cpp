/*
 * Fills and runs the level list of one world. OpenMission takes a 1-based world number, puts the
 * world's pictures and name in place, has InitLevels fill the cells and only then switches the
 * object on, which leads to OnEnable. OnEnable hides the menu's particles at each showing, but
 * wires the buttons and looks for a tester once, guarded by `bound`. CloseUI brings the particles
 * back, so the two must stay paired.
 */
#include "game/menus/MissionUIScript.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/Setting.h"
#include "game/core/SoundManager.h"
#include "game/menus/LevelUIItems.h"
#include "game/menus/MainUIScript.h"
#include "game/menus/MenuParts.h"
#include "game/storage/MinePlayer.h"

namespace nuxa {
namespace {

// The sizes are compared first because std::equal walks b for the length of a. The casts matter:
// std::tolower is undefined for negative char values.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

void ShowParticles(bool show) {
    if (MainUIScript::instance) MainUIScript::instance->EnableDisablePartical(show);
}

}  // namespace

void MissionUIScript::OnEnable() {
    ShowParticles(false);
    if (bound) return;
    bound = true;
    Ref<MissionUIScript> self = this;
    MenuParts::OnClick(CloseButton, [self] {
        if (self) self->CloseUI();
    });
    const Ref<Button> skips[] = {SkipMissionBtn1, SkipMissionBtn2, SkipMissionBtn3};
    for (int stars = 1; stars <= 3; ++stars) {
        // `stars` is captured by value, so each button keeps its own number, 1 to 3.
        MenuParts::OnClick(skips[stars - 1], [self, stars] {
            if (self) self->Win(stars);
        });
    }
    TesterMode();
}

void MissionUIScript::Update() {
    // Taking the key in Update leaves none for the main menu's LateUpdate, so one press closes
    // just this list.
    if (MenuParts::BackReleased()) CloseUI();
}

void MissionUIScript::OpenMission(int index) {
    currantindex = index;
    // World 1 uses picture 0 and enum value 0. A number outside the range changes no picture or
    // cell, yet the list is still shown.
    if (index >= 1 && index <= MetaData::kWorldCount) {
        if (BackGround) BackGround->sprite = ImageLevel[index - 1];
        if (Title) Title->sprite = TitleLevel[index - 1];
        const ZelmoraCore::Level* world =
            ZelmoraCore::FindWorld(MetaData::Name(static_cast<MetaData::SolerPower>(index - 1)));
        if (WorldName && world) WorldName->text = world->DisplayName;
        InitLevels(static_cast<MetaData::SolerPower>(index - 1));
    }
    gameObject().SetActive(true);
}

void MissionUIScript::InitLevels(MetaData::SolerPower plant) {
    winlevel = 0;
    CurrantPlanet = plant;
    for (const auto& cell : Levels) MenuParts::SetShown(cell.Get(), false);
    currant = 0;
    const std::string name = MetaData::Name(plant);
    for (const ZelmoraCore::Level& world : ZelmoraCore::CurrentSetting().SolarSystem.Planets) {
        if (!SameIgnoringCase(world.LevelId, name)) continue;
        const size_t count = world.ChiledLevel.size();
        for (size_t j = 0; j < count; ++j) {
            if (j >= Levels.size()) continue;
            LevelUIItems* cell = Levels[j].Get();
            if (!cell) continue;
            cell->gameObject().SetActive(true);
            cell->Index = static_cast<int>(j) + 1;
            cell->Level = world.ChiledLevel[j];
            cell->DefaltLevel();
            cell->EnableLevel();
            // Counts won levels but leaves out the world's last one, so with 10 cells and 10 won
            // levels `currant` is 9 and the last cell is marked as current.
            if (j + 1 < count && ZelmoraCore::isComplete(world.ChiledLevel[j])) ++currant;
        }
        if (currant < static_cast<int>(Levels.size()) && Levels[currant]) Levels[currant]->CurrentLevel();
    }
    for (const auto& cell : Levels) {
        if (cell && ZelmoraCore::isComplete(cell->Level))
            winlevel += ZelmoraCore::GetPointByMaximum(cell->Level);
    }
    if (TotalsText) TotalsText->text = std::to_string(winlevel);
    EnablePage1();
}

void MissionUIScript::CloseUI() {
    ShowParticles(true);
    SoundManager::PlayClick();
    gameObject().SetActive(false);
}

void MissionUIScript::EnablePage1() {
    if (RightButton) RightButton->gameObject().SetActive(false);
    if (LeftButton) LeftButton->gameObject().SetActive(false);
    MenuParts::SetShown(Page1, true);
    MenuParts::SetShown(Page2, false);
}

void MissionUIScript::EnablePage2() {
    MenuParts::SetShown(Page1, false);
    MenuParts::SetShown(Page2, true);
}

void MissionUIScript::TesterMode() {
    const Ref<Button> skips[] = {SkipMissionBtn1, SkipMissionBtn2, SkipMissionBtn3};
    for (const auto& skip : skips) {
        if (skip) skip->gameObject().SetActive(false);
    }
    // The buttons were hidden just above, so failing either test leaves them hidden.
    if (!ScritName() || !ZelmoraCore::CurrentSetting().IsTester) return;
    for (const auto& skip : skips) {
        if (skip) skip->gameObject().SetActive(true);
    }
}

// Tests the name part by part: "Nova_NXT" gives "nova" and "nxt", and the second matches the word
// "nxt", while "Novanxt" is a single part and does not. Only the name is lower-cased, so
// TesterWord must be lower-case already.
bool MissionUIScript::ScritName() const {
    if (TesterWord.empty() || !GameManager::Player) return false;
    const std::string& name = GameManager::Player->NamePlayer;
    size_t start = 0;
    while (true) {
        const size_t end = name.find('_', start);
        std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::transform(part.begin(), part.end(), part.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (part == TesterWord) return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

void MissionUIScript::Win(int countstar) {
    ZelmoraCore::OpenedOnWinInGame(CurrantLevel, countstar, false);
    if (GameManager::instance) GameManager::instance->OnTestMission();
}

}  // namespace nuxa
