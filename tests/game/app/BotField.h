#pragma once
// The bot's view of an empty play field: a star at the middle of a 540 x 960 view heading right
// at speed 1, with the walls and jumps such a screen has. Tests add the bodies they need.
#include "game/app/AutoPlayer.h"

namespace nuxa::test {

inline AutoPlayer::Field OpenField() {
    AutoPlayer::Field f;
    f.star = {0, 0};
    f.starRadius = 0.25f;
    f.heading = 1;
    f.climb = 2.7f;
    f.viewX = 0;
    f.leftInner = -2.75f;
    f.rightInner = 2.75f;
    f.leftJump = -4.7125f;
    f.rightJump = 4.7125f;
    return f;
}

}  // namespace nuxa::test
