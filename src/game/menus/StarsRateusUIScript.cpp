#include "game/menus/StarsRateusUIScript.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/menus/MenuParts.h"

namespace nuxa {

void StarsRateusUIScript::OnEnable() {
    if (!bound) {
        bound = true;
        Ref<StarsRateusUIScript> self = this;
        for (size_t i = 0; i < StarsButton.size(); ++i) {
            MenuParts::OnClick(StarsButton[i], [self, i] {
                if (self) self->OnClickStar(static_cast<int>(i));
            });
        }
    }
    // Empty each time it is shown: the player picks the rating, none is picked for them.
    OnClickStar(-1);
}

void StarsRateusUIScript::OnClickStar(int Index) {
    for (const auto& image : StarsImage) {
        if (image) image->sprite = GoldStar;
    }
    // Runs from the last star down to the one after Index: Index 2 blackens 4 and 3, and Index 4
    // blackens none.
    for (int k = 4; k >= Index + 1 && k >= 0; --k) {
        if (k < static_cast<int>(StarsImage.size()) && StarsImage[k]) StarsImage[k]->sprite = BlackStar;
    }
}

}  // namespace nuxa
