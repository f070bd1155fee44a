#pragma once
// The world list of the mission map: one cell per world and the player's total points. It lies
// over the main menu; the back key closes it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Button;
class Text;
class PlanetUIItemScript;

class PlanetUIScript : public Component {
public:
    std::vector<Ref<PlanetUIItemScript>> Planets;  // in world order
    Ref<Button> CloseButton;
    Ref<Text> TitleText;

    void OnEnable() override;
    void Update() override;

    void CloseUI();

private:
    bool bound = false;
};

}  // namespace nuxa
