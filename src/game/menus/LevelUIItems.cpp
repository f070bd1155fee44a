/*
 * Draws one level cell and starts its level. Prossess stores the number and level, paints the
 * locked look and lets EnableLevel paint the won look over it. CurrentLevel has to come after
 * Prossess, because DefaltLevel clears isCurrent.
 */
#include "game/menus/LevelUIItems.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/SoundManager.h"
#include "game/menus/MenuParts.h"
#include "game/menus/MissionUIScript.h"

namespace nuxa {

void LevelUIItems::OnEnable() {
    if (bound) return;
    bound = true;
    Ref<LevelUIItems> self = this;
    MenuParts::OnClick(ThisButton, [self] {
        if (self) self->OnClicked();
    });
}

void LevelUIItems::OnClicked() {
    if (ZelmoraCore::isComplete(Level) || isCurrent) PlayMission();
}

void LevelUIItems::DefaltLevel() {
    if (BackGroundImage && List) BackGroundImage->sprite = List->BGLevelGray;
    MenuParts::SetShown(PlayIcon, false);
    MenuParts::SetShown(LockIcon, true);
    // Stars are hidden here because EnableLevel only ever turns them on; a reused cell would
    // otherwise keep those of its former level.
    for (const auto& star : Stars) MenuParts::SetShown(star, false);
    if (Text) Text->text = std::to_string(Index);
    isCurrent = false;
}

void LevelUIItems::EnableLevel() {
    if (!ZelmoraCore::isComplete(Level)) return;
    MenuParts::SetShown(LockIcon, false);
    if (BackGroundImage && List) BackGroundImage->sprite = List->BGLevelColor;
    const int earned = ZelmoraCore::GetPointByMaximum(Level);
    // Bounded by both counts: 2 earned points light Stars[0] and Stars[1], and more points than
    // star objects light just those that exist.
    for (int i = 0; i < earned && i < static_cast<int>(Stars.size()); ++i)
        MenuParts::SetShown(Stars[i], true);
}

void LevelUIItems::CurrentLevel() {
    MenuParts::SetShown(LockIcon, false);
    if (BackGroundImage && List) BackGroundImage->sprite = List->BGLevelColor;
    MenuParts::SetShown(PlayIcon, true);
    if (List) List->CurrantLevel = Level;
    isCurrent = true;
}

void LevelUIItems::DisableCurrant() {
    MenuParts::SetShown(PlayIcon, false);
    // An empty Level replaces this cell's in the list, undoing what CurrentLevel stored there.
    if (List) List->CurrantLevel = ZelmoraCore::Level{};
    isCurrent = false;
}

void LevelUIItems::Prossess(int i, const ZelmoraCore::Level& lvl) {
    Index = i;
    Level = lvl;
    DefaltLevel();
    EnableLevel();
}

void LevelUIItems::PlayMission() {
    if (List) List->CurrantLevel = Level;
    SoundManager::PlayClick();
    if (GameManager* manager = GameManager::instance) {
        manager->GameMode = MetaData::GameMode::Mission;
        manager->Level = Level;
        // World numbers start at 1 and planet indices at 0, so world 3 is stored as 2.
        // MainUIScript::Start uses this index to reopen the same world after the round.
        manager->PlanetIndex = Level.WorldNumber() - 1;
        manager->LevelIndex = Level.Id;
    }
    MenuParts::LoadScene(MetaData::ConstVariable::Scenes::GameSceane);
}

}  // namespace nuxa
