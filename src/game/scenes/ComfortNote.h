#pragma once
// A line of a result screen that names the comfort options the round was played with (game
// speed below 100% and that it ranks on the assisted league, reduced motion, shape coding,
// large touch targets), each time the screen is shown; empty when none was on.
#include <string>

#include "engine/core/Component.h"

namespace nuxa {

class ComfortNote : public Component {
public:
    void OnEnable() override;
    // The line for the options in use now.
    static std::string Text();
};

}  // namespace nuxa
