#pragma once
// Keeps up to four particle effects (and the effects under them) moving while play is paused:
// at a time scale below 0.01 they are advanced by the frame's real time here; otherwise they run
// by themselves (as do effects on unscaled time, which are never advanced twice).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class ParticleSystem;

class UnscaleParticaleScript : public Component {
public:
    Ref<ParticleSystem> Partical1, Partical2, Partical3, Partical4;

    // Step 5 of the frame.
    void Update() override;
};

}  // namespace nuxa
