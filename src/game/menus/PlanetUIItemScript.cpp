/*
 * Draws one world cell and opens its level list on a click. Each showing runs Refresh, which sums
 * the points of the world's levels and hands them to StatusOpened or StatusLock. SolarPower picks
 * the world that is drawn and Index the one that is opened, so Index must be SolarPower's value
 * plus 1.
 */
#include "game/menus/PlanetUIItemScript.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Setting.h"
#include "game/core/SoundManager.h"
#include "game/menus/MenuParts.h"
#include "game/menus/MissionUIScript.h"
#include "game/world/ZelmoraCore.h"

namespace nuxa {
namespace {

// Associated texts are whole numbers in every world file; anything else counts as 0.
int Points(const std::string& text) {
    try {
        // std::stoi throws on empty text and on numbers too large for an int; both end as 0.
        return std::stoi(text);
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

void PlanetUIItemScript::OnEnable() {
    if (!bound) {
        bound = true;
        Ref<PlanetUIItemScript> self = this;
        MenuParts::OnClick(ButtonMission, [self] {
            // StatusLock hides Open, so this test makes a click on a locked cell do nothing.
            if (self && MenuParts::IsShown(self->Open)) self->OpenMission();
        });
    }
    Refresh();
}

void PlanetUIItemScript::Refresh() {
    const ZelmoraCore::Level* world = ZelmoraCore::FindWorld(MetaData::Name(SolarPower));
    if (!world) return;
    // Both sums are members and must restart at 0 on each redraw. Levels worth 3, 3 and 4 with the
    // first two won give 6 and 10, shown as "6/10".
    winlevel = 0;
    requiredlevel = 0;
    for (const ZelmoraCore::Level& level : world->ChiledLevel) {
        const int points = Points(level.Associated);
        requiredlevel += points;
        if (ZelmoraCore::isComplete(level)) winlevel += points;
    }
    const int required = Points(world->Associated);
    if (world->isOpened())
        StatusOpened(required, winlevel, requiredlevel);
    else
        StatusLock(required, winlevel, requiredlevel);
}

void PlanetUIItemScript::OpenMission() {
    SoundManager::PlayClick();
    if (MissionUI) MissionUI->OpenMission(Index);
}

void PlanetUIItemScript::StatusOpened(int required, int parsentage, int allparsentage) {
    MenuParts::SetShown(Open, true);
    MenuParts::SetShown(Lock, false);
    if (RequiredText) RequiredText->text = std::to_string(required);
    if (StarText) StarText->text = std::to_string(parsentage) + "/" + std::to_string(allparsentage);
}

void PlanetUIItemScript::StatusLock(int required, int parsentage, int allparsentage) {
    MenuParts::SetShown(Open, false);
    MenuParts::SetShown(Lock, true);
    if (RequiredText) RequiredText->text = std::to_string(required);
    if (StarText) StarText->text = std::to_string(parsentage) + "/" + std::to_string(allparsentage);
}

}  // namespace nuxa
