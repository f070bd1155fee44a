#pragma once
// The ghost switch's row of the settings screen, built apart from the screen's other sections.
namespace nuxa {

class GameObject;

struct GhostSettingRow {
    // A row of the label and the switch ("GhostToggle"), its top `top` canvas units down `box`.
    static void Build(GameObject& box, float top);
};

}  // namespace nuxa
