#pragma once
// The score screen: the player's best and latest Endless scores, read each time it is shown.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Text;

class ScoreUIScript : public Component {
public:
    Ref<Text> BestScoreTxt;
    Ref<Text> CurrentScoreTxt;

    void OnEnable() override;
};

}  // namespace nuxa
