/*
 * Keeps its own copy of the angles from Start and overwrites the local rotation with it in Update.
 */
#include "game/play/Rotate.h"

#include "engine/time/Time.h"

namespace nuxa {

void Rotate::Start() {
    angles = transform().localEulerAngles;
}

void Rotate::Update() {
    angles.y += 100 * Time::deltaTime;
    transform().localEulerAngles = angles;
}

}  // namespace nuxa
