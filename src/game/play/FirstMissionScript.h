#pragma once
// The hand-made layout of the first level: a short track of bodies, the tutorial's stop points
// and its own finish marker. It follows the view sideways (Update, step 5). Outside the
// first-play tutorial its bodies are solid to the star and the stop points are gone.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class FirstMissionScript : public Component {
public:
    static inline FirstMissionScript* instance = nullptr;
    std::vector<Ref<GameObject>> Triggered;
    std::vector<Ref<GameObject>> Planet;
    Ref<GameObject> FinishLine;
    // The view origin, whose sideways moves the track follows (handed in by the spawner).
    Ref<GameObject> View;

    void Awake() override { instance = this; }
    void Start() override { RemoveStopPoint(); }
    void Update() override;
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }

    void RemoveStopPoint();
};

}  // namespace nuxa
