#pragma once
// The hint overlay of the guided first mission (the HUD's TutorialUI seat): shows the
// gesture the star waits for (TouchObject or SlideObject, by the control in use), a skip button,
// and owns the wall hint. While it is shown the back key skips the tutorial. One per round.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Button;
class IngameManagers;

class TutorialInGameScript : public Component {
public:
    // The round it guides (set by the scene that builds it).
    Ref<IngameManagers> Round;
    static inline TutorialInGameScript* instance = nullptr;

    Ref<GameObject> TouchObject;
    Ref<GameObject> SlideObject;
    Ref<GameObject> Raycaster;
    Ref<GameObject> WallObject;
    Ref<GameObject> SkipButton;

    void Awake() override;
    // Step 3, the first time the overlay is shown.
    void Start() override;
    // Step 5: the back key; and, outside the guided mission, the first accepted input closes it.
    void Update() override;
    void OnDestroy() override;

    void SelectControl();
    void SkipTutorail();

private:
    bool boundSkip = false;
};

}  // namespace nuxa
