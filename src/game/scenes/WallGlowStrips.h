#pragma once
// The wall effect of a world: a glowing strip along each wall of the view. Lives under the view
// origin; LateUpdate (step 8) keeps the strips on the walls the round's stage measured.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class RoundStage;
class SpriteRenderer;

class WallGlowStrips : public Component {
public:
    Ref<SpriteRenderer> left, right;

    // Dresses an object as the wall effect with the art of world `art` (0: Endless).
    static void Build(GameObject& object, int art);

    void LateUpdate() override;

private:
    Ref<RoundStage> stage;  // found above it on the view origin
};

}  // namespace nuxa
