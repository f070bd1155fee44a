#pragma once
// Smooth motion at any refresh rate: the simulation moves in ticks of 1/120 s, so a 144 Hz
// display would show some ticks twice and a 90 Hz one skip some. Before the last tick of a
// displayed frame, Snapshot notes where the world's drawn objects and the camera stand; for the
// drawing, Apply places each one between that and where the tick left it, by how far the display
// has gone into the next tick, and Restore puts back the exact state afterwards. What is drawn
// is thus up to one tick behind the simulation, and moves evenly.
//
// Only positions and the z turn are blended, in world space, parents before children. An object
// made during the last tick, or one that jumped farther than kMaxJump in it (placed, not moved),
// is drawn where it is.
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace nuxa {

class GameObject;
class Transform;

class TickInterpolation {
public:
    static constexpr float kMaxJump = 1.0f;  // world units in one tick

    void Snapshot();
    // fraction: 0 draws the state before the last tick, 1 the state after it.
    void Apply(float fraction);
    void Restore();

private:
    struct Before {
        Ref<GameObject> object;
        Vec3 position;
        float angle;
    };
    struct Saved {
        Transform* transform;
        Vec3 localPosition, localEulerAngles;
    };
    struct Move {
        Transform* transform;
        Vec3 position;
        float angle;
    };
    // Fills `drawn`.
    void CollectDrawn();

    std::vector<Before> before;
    std::vector<Saved> saved;
    // Kept between frames so that a displayed frame does not allocate them again.
    std::vector<Transform*> drawn;
    std::vector<Move> moves;
    std::unordered_map<const GameObject*, const Before*> known;
};

}  // namespace nuxa
