#pragma once
// A wall at a screen edge (a trigger area that climbs with the view). When the star reaches it,
// the view origin jumps sideways by about a screen width so the star comes back in from the
// other side, keeping its world position and heading. The wall named "Left" is the left wall;
// any other name makes a right wall. Start (step 3) measures the screen's edges in the world
// and has the stage place both walls.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Camera;
class RoundStage;

class WallScript : public Component {
public:
    float leftConstraint = 0;
    float RightConstraint = 0;
    Ref<GameObject> IngameManager;
    Ref<RoundStage> Stage;  // the stage whose walls and markers it uses (set by the scene)
    float distanceZ = 0;
    float widthmove = 0;
    float MoveViewerSpace = 0.6f;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;

private:
    float buffer = 1;
    Ref<Camera> cam;
    Vec3 ManagerPosition{};
};

}  // namespace nuxa
