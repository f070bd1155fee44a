#pragma once
// A row of five stars the player taps to pick a rating; it only draws the choice (nothing is
// stored or sent). Each showing starts with all five gold.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

struct Sprite;
class Image;
class Button;

class StarsRateusUIScript : public Component {
public:
    std::shared_ptr<Sprite> BlackStar;
    std::shared_ptr<Sprite> GoldStar;
    std::vector<Ref<Image>> StarsImage;
    std::vector<Ref<Button>> StarsButton;

    void OnEnable() override;
    void OnClickStar(int Index);

private:
    bool bound = false;
};

}  // namespace nuxa
