#pragma once
// The --autoplay bots. A bot plays a round through the same input path as a person: in step 1 of
// each frame it may queue a tap (Touch control) or a sideways swipe (Slide control), which reach
// the game as pointer events. To choose, it simulates the star along both headings, with up to
// two flips, against the falling traps (and the view's jumps at the walls), and takes the plan
// that stays clear of traps longest and catches the most friendly stars.
//
// Two models (`--bot perfect`, the default, and `--bot human`) differ only in what the bot sees
// and how fast it acts:
// - perfect: sees every body within 14 units, now and exactly, plans 1.6 s ahead, taps as often
//   as a tap can be made;
// - human: sees only what is on screen, acts on what it saw 0.25 s earlier (carrying its own taps
//   since then forward), plans 0.8 s ahead, misjudges every position it sees by a normal error
//   of 0.15 world units on each axis, and taps at most 5 times a second. The error of a body
//   (its own star included) is drawn, from a generator seeded by --seed, when the bot first sees
//   it and kept for the body's life: a person misjudges a body consistently, not afresh 60
//   times a second.
// A third, `--bot one-tap`, starts the round and then does nothing: a round must not survive that.
// A bot never watches a video: its round is over at the finish or at the first crash, and then
// it ends the run, unless an input script runs too: then the script works the screens and ends
// the run.
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "engine/app/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/GestureQueue.h"

namespace nuxa {

class AutoPlayer final : public EngineSystem {
public:
    // Where the bot taps, as a fraction of the screen: low in the middle, clear of the HUD.
    static constexpr Vec2 kTapPoint{0.5f, 0.3f};

    struct Model {
        const char* name = "perfect";
        float reactionDelay = 0;   // seconds between seeing and acting
        float planAhead = 1.6f;    // seconds
        float positionError = 0;   // standard deviation, world units
        float minTapInterval = 0;  // seconds between two taps
        bool seesOffScreen = true;
        bool steers = true;  // false: the tap that starts the round is its only one
    };
    static Model Perfect();
    static Model Human();
    static Model OneTap();
    // The model of a --bot name; false for a name there is no bot for.
    static bool ModelNamed(const std::string& name, Model& out);

    AutoPlayer();
    explicit AutoPlayer(Model model, uint32_t seed = 1);

    void OnInput() override;

    int Flips() const { return flips; }
    // How long the last round a bot played lasted, from its starting tap to the end (game time);
    // read by tools that play rounds in-process.
    static inline double lastRoundSeconds = 0;
    const Model& GetModel() const { return model; }

    // One body in the bot's model of the play field (world units, per second). Every body moves
    // sideways with the view.
    struct Body {
        Vec2 position;
        float radius = 0;
        float fallSpeed = 0;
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
    // Whether to flip now, from a model of the field, planning `planAhead` seconds. `pastFlips`
    // are the bot's own flips made since the field was seen, in seconds after that look, and
    // `age` how old the look is: the plan starts where those carry the star. Exposed for tests.
    static bool ShouldFlip(const Field& field, float planAhead = 1.6f, float age = 0,
                           const std::vector<float>& pastFlips = {});

private:
    struct Look {
        double time = 0;
        Field field;
    };
    bool See(Field& field);
    void Decide();
    void EndWhenOver();
    void Flip(float heading);
    float Misjudge();
    Vec2 ErrorOf(const GameObject& body);

    Model model;
    std::mt19937 noise;
    GestureQueue queue;
    std::deque<Look> looks;
    std::vector<std::pair<Ref<GameObject>, Vec2>> errors;  // per body in view
    std::vector<double> flipTimes;  // unscaled time of each flip still inside the delay window
    double lastTap = -1e9;
    double startedAt = 0;  // game time of the tap that started the round
    int flips = 0;
    int cooldown = 0;
    bool ending = false;
};

}  // namespace nuxa
