#pragma once
// The round's stage: the walls and the markers they stand at, the sky and the floor of the world
// played, the wall effect, the crash flash and the collect sparkle, the finish line and the
// player's star. It sits on the view origin beside the round controller, which places the star
// and asks for the blink after a continue; on a crash (RoundState's PhaseChanged) it hides the
// star and fires the flash where it was. Each part is optional.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "game/play/RoundPhase.h"

namespace nuxa {

struct Sprite;
class RectTransform;
class RoundState;
class Sequence;
class SpriteRenderer;

class RoundStage : public Component {
public:
    // The walls follow their markers on the HUD (Right, Left: where they stand, in world x).
    Ref<RectTransform> PosLeftWall, PosRightWall;
    Ref<GameObject> LeftWall, RightWall;
    Vec3 Right{}, Left{};
    // The sky and the floor, one picture per world (index 0: Endless).
    std::vector<std::shared_ptr<Sprite>> BG_Sprite;
    std::vector<std::shared_ptr<Sprite>> BG_Floor_Sprite;
    Ref<SpriteRenderer> BG_image, BG_Floor;
    // The wall effects (index 0..9 for worlds 1..10, 10 for Endless), placed beside this object.
    std::vector<Prefab> ParticlWalls;
    Ref<GameObject> RefranceParticalWalls;
    Ref<GameObject> Flash;       // the crash flash
    Ref<GameObject> FlashStars;  // the sparkle of a caught star
    Ref<GameObject> FinishLine;
    // The player's star and its sprite (which blinks after a continue).
    Ref<GameObject> NuxaBall;
    Ref<GameObject> PlayerObject;
    Ref<SpriteRenderer> SpritePlayer;

    void Listen(std::shared_ptr<RoundState> round);
    void OnDisable() override;
    void OnDestroy() override;

    // Dresses the stage for a world of the map (1..10) or for Endless, the player's star included.
    void DressForWorld(int world);
    void DressForEndless();
    // Stands the walls at their markers.
    void SetWallInScreenSizePhone();
    void ShowStar(bool show);
    void HideFlashes();
    // The star's sprite blinks (dims, with reduced motion) for `seconds` of game time.
    void BlinkStar(float seconds);

private:
    void OnPhase(RoundPhase phase);
    void PlacePlayer(Prefab prefab);
    void AddWallEffect(size_t index);

    std::shared_ptr<RoundState> state;
    std::shared_ptr<Sequence> Seq;
};

}  // namespace nuxa
