#pragma once
// One row of a leaderboard table: background, rank, display name and league value. No behaviour.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Image;
class Text;

class ItemLeaderScript : public Component {
public:
    Ref<Image> BG;
    Ref<Text> IdTxt;
    Ref<Text> PlayerNameTxt;
    Ref<Text> ValueTxt;
};

}  // namespace nuxa
