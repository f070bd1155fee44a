/*
 * Builds one settings row from a small table: each entry yields a caption and a toggle, and the
 * toggle is stored in the GhostSetting component on the row.
 */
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
    // Covers the whole box, so `top` counts from the box's own top edge.
    row.Stretch();
    GameObject* r = &row.gameObject();
    Text& label = Label("GhostLabel", r, "Ghosts", 44);
    label.alignment = TextAnchor::MiddleLeft;
    RectTransform::Of(label).PlaceTopLeft(70, top, 220, 80);
    auto& setting = r->AddComponent<GhostSetting>();
    const struct {
        const char* name;
        const char* caption;
        float x;
        // A reference into the component, so assigning `field` in the loop fills GhostToggle or
        // LeaderToggle directly.
        Ref<Toggle>& field;
    } switches[] = {{"GhostToggle", "MY BEST", 270, setting.GhostToggle},
                    {"GhostLeaderToggle", "LEADER", 590, setting.LeaderToggle}};
    for (const auto& s : switches) {
        Text& caption = Label(std::string(s.name) + "Caption", r, s.caption, 28, kSoftInk);
        caption.alignment = TextAnchor::MiddleRight;
        RectTransform::Of(caption).PlaceTopLeft(s.x, top, 140, 80);
        Toggle& toggle = UiFactory::CreateToggle(s.name, r, "", {130, 70});
        // The first caption spans 270 to 410 and its toggle 420 to 550, clear of the second
        // caption at 590. The extra 5 centres a toggle 70 high in the row's 80.
        RectTransform::Of(toggle).PlaceTopLeft(s.x + 150, top + 5, 130, 70);
        s.field = &toggle;
    }
}

}  // namespace nuxa
