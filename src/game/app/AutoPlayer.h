#pragma once
// The --autoplay bot. It plays a round through the same input path as a person: in step 1 of
// each frame it may queue a tap (Touch control) or a sideways swipe (Slide control), which reach
// the game as pointer events. To choose, it simulates the star's next 1.6 s along both headings,
// with up to two flips, against the falling traps (and the view's jumps at the walls), and
// takes the plan that stays clear of traps longest and catches the most friendly stars. When
// the round is over (decided at the finish, or a crash with no continue on offer) it ends the
// run, unless an input script runs too: then the script works the screens and ends the run.
#include <vector>

#include "engine/app/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/input/GestureQueue.h"

namespace nuxa {

class AutoPlayer final : public EngineSystem {
public:
    // Where the bot taps, as a fraction of the screen: low in the middle, clear of the HUD.
    static constexpr Vec2 kTapPoint{0.5f, 0.3f};

    void OnInput() override;

    int Flips() const { return flips; }

    // One body in the bot's model of the play field (world units, per second).
    struct Body {
        Vec2 position;
        float radius = 0;
        float fallSpeed = 0;
        bool followsView = false;  // the first level's layout moves with the view sideways
        bool friendly = false;
    };
    struct Field {
        Vec2 star;
        float starRadius = 0;
        float heading = 1;  // +1 right, -1 left
        float climb = 0;    // units per second on each axis
        float viewX = 0;
        float leftInner = 0, rightInner = 0;  // walls' inner edges, relative to the view
        float leftJump = 0, rightJump = 0;    // how the view moves at each wall
        bool hurts = true;
        std::vector<Body> bodies;
    };
    // Whether to flip now, from a model of the field. Exposed for tests.
    static bool ShouldFlip(const Field& field);

private:
    void Decide();
    void EndWhenOver();
    void Flip(float heading);

    GestureQueue queue;
    int flips = 0;
    int cooldown = 0;
    bool ending = false;
};

}  // namespace nuxa
