/*
 * Ties two toggles to GhostBest: Start adds the change handlers and then copies the stored choices
 * in through OnEnable, which repeats that copy at each enabling without raising the handlers.
 */
#include "game/menus/GhostSetting.h"

#include "engine/ui/Toggle.h"
#include "game/play/GhostBest.h"

namespace nuxa {

void GhostSetting::Start() {
    if (GhostToggle) GhostToggle->onValueChanged += [](bool on) { GhostBest::SetEnabled(on); };
    if (LeaderToggle) LeaderToggle->onValueChanged += [](bool on) { GhostBest::SetRaceLeader(on); };
    OnEnable();
}

void GhostSetting::OnEnable() {
    if (GhostToggle) GhostToggle->SetIsOnWithoutNotify(GhostBest::Enabled());
    if (LeaderToggle) LeaderToggle->SetIsOnWithoutNotify(GhostBest::RaceLeader());
}

}  // namespace nuxa
