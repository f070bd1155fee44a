/*
 * Turns the star each fixed step, by an increment or to a set angle.
 */
#include "game/play/RotateStar.h"

#include "engine/time/Time.h"
#include "game/play/RoundState.h"

namespace nuxa {

void RotateStar::FixedUpdate() {
    if (playertype == PlayerType::planet) {
        // Without a State the star keeps the pre-start speed.
        const float speed = State && State->IsStarted() ? rotateSpeed : beforStartSpeed;
        transform().Rotate({0, 0, speed * Time::fixedDeltaTime});
    } else {
        transform().localEulerAngles = rotate;
    }
}

}  // namespace nuxa
