#pragma once
// The tap-to-play hint at the start of a round: a hand moves to the tap point and two spots ring
// out from it, on unscaled time and endlessly, so it keeps moving while play is paused. With
// IsWall the hint pauses play while it is up (time scale 0); the round's first accepted input
// hides it and brings the time scale back (ReleaseWall). Hiding it stops the hand timeline.
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/play/screens/GenericUIScript.h"

namespace nuxa {

class Button;
class Image;
class Sequence;

class TapToPlayScript : public GenericUIScript {
public:
    float Duration = 0.5f;
    Ref<GameObject> StartPos, EndPos;
    Ref<Image> Hand1;
    Ref<Image> Spote, Spote2;
    Color AlphaLow = Color::white().WithAlpha(0.15f);
    Color AlphaHigh = Color::white().WithAlpha(0.85f);
    bool IsWall = false;
    Ref<Button> TaptoPlayButton;

    static inline TapToPlayScript* instance = nullptr;

    void Awake() override { instance = this; }
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void HideHint();
    // The first accepted input of the round: hides a hint that is still up and, when it held
    // play with IsWall, sets the time scale back to 1.
    static void ReleaseWall();

    const std::shared_ptr<Sequence>& Timeline() const { return Seq; }

private:
    void Ring(const Ref<Image>& spot);
    std::shared_ptr<Sequence> Seq;
    bool holdsPlay = false;
};

}  // namespace nuxa
