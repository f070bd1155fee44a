/*
 * Orders the layout's stop points by height and gives each one a trigger component set up by its
 * place in that order.
 */
#include "game/tutorial/TutorialTrack.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/play/FirstMissionScript.h"
#include "game/tutorial/PauseTutorialScript.h"

namespace nuxa {

void TutorialTrack::Place(FirstMissionScript& layout) {
    std::vector<GameObject*> stops;
    for (const Ref<GameObject>& point : layout.Triggered) {
        if (point) stops.push_back(point.Get());
    }
    // Heights are local, so they compare properly between points with the same parent; equal
    // heights keep their list order.
    std::stable_sort(stops.begin(), stops.end(), [](GameObject* a, GameObject* b) {
        return a->transform().localPosition.y < b->transform().localPosition.y;
    });
    if (stops.empty()) return;
    size_t turns = stops.size();
    // An even count puts the last turn at an odd index, hence on the right. Five stops give left,
    // right, left, Complete and the wall hint on top.
    if (turns % 2 == 1) {
        auto& wall = stops.back()->AddComponent<PauseTutorialScript>();
        wall.TriggerAniimationWalls = true;
        --turns;
    }
    using Tutorial = MetaData::Tutorial;
    for (size_t i = 0; i < turns; ++i) {
        auto& point = stops[i]->AddComponent<PauseTutorialScript>();
        const bool right = i % 2 == 1;
        point.isRight = right;
        point.Enum = i + 1 == turns
                         ? Tutorial::Complete
                         : (right ? Tutorial::ControlRightOrOnTouch : Tutorial::ControlLeftOrOnTouch);
    }
}

}  // namespace nuxa
