#include "game/scenes/GhostSettingRow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"
#include "game/menus/GhostSetting.h"
#include "game/scenes/ScreenWidgets.h"

namespace nuxa {

using namespace widgets;

void GhostSettingRow::Build(GameObject& box, float top) {
    RectTransform& row = UiFactory::Element("GhostPanel", &box);
    row.Stretch();
    GameObject* r = &row.gameObject();
    Text& label = Label("GhostLabel", r, "Ghost of my best run", 40);
    label.alignment = TextAnchor::MiddleLeft;
    RectTransform::Of(label).PlaceTopLeft(70, top, 560, 80);
    Toggle& toggle = UiFactory::CreateToggle("GhostToggle", r, "", {150, 76});
    RectTransform::Of(toggle).PlaceTopLeft(720, top + 2, 150, 76);
    r->AddComponent<GhostSetting>().GhostToggle = &toggle;
}

}  // namespace nuxa
