#include "game/menus/GhostSetting.h"

#include "engine/ui/Toggle.h"
#include "game/play/GhostBest.h"

namespace nuxa {

void GhostSetting::Start() {
    if (GhostToggle) GhostToggle->onValueChanged += [](bool on) { GhostBest::SetEnabled(on); };
    OnEnable();
}

void GhostSetting::OnEnable() {
    if (GhostToggle) GhostToggle->SetIsOnWithoutNotify(GhostBest::Enabled());
}

}  // namespace nuxa
