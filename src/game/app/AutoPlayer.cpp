#include "game/app/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/app/App.h"
#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/core/PlayTuning.h"
#include "game/play/DrowLine.h"
#include "game/play/IngameManagers.h"
#include "game/play/RoundStage.h"
#include "game/play/StarInGame.h"
#include "game/play/TrapItems.h"
#include "game/play/WallScript.h"

namespace nuxa {
namespace {

constexpr float kStep = 1.0f / 30;
constexpr float kFlipGrid = 0.1f;      // flip times the plans try, seconds apart
constexpr float kMargin = 0.14f;       // clearance the bot wants from a body's edge
constexpr float kClearanceCap = 1.0f;  // clearances beyond this score the same
constexpr float kReach = 14;           // bodies further than this are ignored
constexpr float kStartAfter = 0.5f;
// The perfect bot's pause between taps: a tap is a press and a release, two frames.
constexpr int kCooldownFrames = 2;

float WorldRadius(const CircleCollider2D& c) {
    const Vec3 s = c.transform().lossyScale();
    return c.radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

// Four lanes of floats, or of ints; a comparison of Floats gives Ints, -1 where true, 0 where not.
using Floats = float __attribute__((vector_size(16)));
using Ints = int32_t __attribute__((vector_size(16)));
constexpr int kVectorLanes = 4;

Floats Splat(float v) {
    Floats all;
    for (int j = 0; j < kVectorLanes; ++j) all[j] = v;
    return all;
}
Ints SplatInt(int32_t v) {
    Ints all;
    for (int j = 0; j < kVectorLanes; ++j) all[j] = v;
    return all;
}
// The same bits as another type (the browser's library has no std::bit_cast).
template <typename To, typename From>
To BitsAs(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}
// `a` where `mask` is true, else `b`.
Floats Pick(Ints mask, Floats a, Floats b) {
    return BitsAs<Floats>((mask & BitsAs<Ints>(a)) | (~mask & BitsAs<Ints>(b)));
}
bool Any(Ints mask) {
    const auto halves = BitsAs<std::array<uint64_t, 2>>(mask);
    return (halves[0] | halves[1]) != 0;
}

// The star, its heading and the view as the walls move them, one step at a time.
struct Flight {
    Vec2 star;
    float heading;
    float viewX;
    float drift = 0;  // how far the view moved sideways (every body moves with it)
    int jumps = 0;

    void Advance(const AutoPlayer::Field& f) {
        star.x += heading * f.climb * kStep;
        star.y += f.climb * kStep;
        const float relative = star.x - viewX;
        float jump = 0;
        if (relative - f.starRadius <= f.leftInner) {
            jump = f.leftJump;
        } else if (relative + f.starRadius >= f.rightInner) {
            jump = f.rightJump;
        }
        if (jump != 0) {
            viewX += jump;
            drift += jump;
            ++jumps;
        }
    }
};

// A bit per friendly star, set once the flight has caught it: in place for the usual few stars, on
// the heap past that. Plans are copied at every branch point, so the copy must be cheap.
class CaughtBits {
public:
    CaughtBits() = default;
    CaughtBits(const CaughtBits&) = default;
    CaughtBits& operator=(const CaughtBits& other) {
        few = other.few;
        if (!many.empty() || !other.many.empty()) many = other.many;
        return *this;
    }
    void Clear(size_t words) {
        few = {};
        many.assign(words > few.size() ? words : 0, 0);
    }
    uint64_t* data() { return many.empty() ? few.data() : many.data(); }
    const uint64_t* data() const { return many.empty() ? few.data() : many.data(); }

private:
    std::array<uint64_t, 2> few{};
    std::vector<uint64_t> many;
};

// The plans share most of their flights: every plan with the same first flip flies the same way
// up to its second flip, and every plan flies straight up to its first. So a flight runs once from
// its branch point, leaving a snapshot at each later flip time, and each snapshot starts a child
// flight. Every plan gets exactly the score that flying it alone from the start would give: the
// same operations on the same values in the same order.
struct PlanState {
    Flight flight;  // its height is not kept up: the heights live in PlanFlights' rows
    float nearest = kClearanceCap;
    float centred = 0;
    int stars = 0;
    CaughtBits caught;
};

class PlanFlights {
public:
    // A flight's scores for the plans that end with it: with 0, 1 or 2 flips paid for (the flips
    // made, and those planned past a crash or the horizon, which change nothing else).
    using Scores = std::array<float, 3>;

    // `bodies` are the field's bodies that can matter; the rest of `field` is read from there.
    void Prepare(const AutoPlayer::Field& field, const std::vector<AutoPlayer::Body>& bodies, float starY,
                 int startStep, int planHorizon) {
        f = &field;
        horizon = planHorizon;
        far2.resize(bodies.size());
        friendBit.assign(bodies.size(), -1);
        int friends = 0;
        for (size_t i = 0; i < bodies.size(); ++i) {
            const float far = bodies[i].radius + f->starRadius + kClearanceCap;
            far2[i] = far * far;
            if (bodies[i].friendly) friendBit[i] = friends++;
        }
        words = static_cast<size_t>(friends + 63) / 64;
        // The star climbs at one rate whatever its heading, so a body's height against the star's
        // at each step is the same in every plan: work it out once, and keep per step only the
        // bodies close enough in height to matter (dx * dx + dy * dy is never below dy * dy). A
        // trap that cannot hurt changes no score, so it is left out.
        rowStart.assign(1, 0);
        rows.clear();
        for (int step = 1; step <= horizon; ++step) {
            starY += f->climb * kStep;
            const float t = static_cast<float>(startStep + step) * kStep;
            for (size_t i = 0; i < bodies.size(); ++i) {
                const AutoPlayer::Body& b = bodies[i];
                if (!b.friendly && !f->hurts) continue;
                const float dy = b.position.y - b.fallSpeed * t - starY;
                if (dy * dy > far2[i]) continue;
                rows.push_back({b.position.x, dy * dy, far2[i], b.radius, friendBit[i]});
            }
            rowStart.push_back(static_cast<int>(rows.size()));
        }
        // How many friendly stars are still to be met after each step, for Bound.
        friendsAfter.assign(horizon + 1, 0);
        met.assign(friends, 0);
        int count = 0;
        for (int step = horizon; step >= 1; --step) {
            friendsAfter[step] = count;
            for (int k = rowStart[step - 1]; k < rowStart[step]; ++k) {
                const int bit = rows[k].bit;
                if (bit >= 0 && !met[bit]) {
                    met[bit] = 1;
                    ++count;
                }
            }
        }
        friendsAfter[0] = count;
    }

    // A score no plan flown on from `state` (after step `step`) can reach: stars only add up to
    // those still to come, the nearest clearance only shrinks, the centring adds at most one a
    // step, jumps only add. A small margin covers the rounding of the real score.
    double Bound(const PlanState& state, int step, int jumpsBefore, int flipsUsed) const {
        const double stars = state.stars + friendsAfter[step];
        const double flown = 60.0 * stars + 4.0 * state.nearest +
                             1.5 * (state.centred + (horizon - step)) / horizon -
                             2.5 * (state.flight.jumps - jumpsBefore) - 0.3 * flipsUsed;
        const double crash = -1000.0 + 100.0 * horizon * kStep + 20.0 * stars;
        return std::max(flown, crash) + 1e-3;
    }

    void Start(PlanState& state, const Flight& flight) const {
        state.flight = flight;
        state.nearest = kClearanceCap;
        state.centred = 0;
        state.stars = 0;
        state.caught.Clear(words);
    }

    // Flies `state` (steps 1..from-1 done) to the end of the plan, flipping first when `flipFirst`,
    // copies into snapshots[k] the state before step branchAt[k] + 1 for each branch point reached
    // before a crash (reached[k] says which were), and returns the flight's scores.
    Scores Fly(PlanState& state, int from, bool flipFirst, const int* branchAt, size_t branches,
               PlanState* snapshots, char* reached, int jumpsBefore) const {
        std::fill_n(reached, branches, 0);
        Flight& flight = state.flight;
        if (flipFirst) flight.heading = -flight.heading;
        // The flight is flown in locals, which stay in registers, and written back for snapshots:
        // with FlyTogether's, this loop is most of the bot's time, and a row rarely holds more
        // than a body or two.
        const float sideways = flight.heading * f->climb * kStep;
        const float starRadius = f->starRadius, leftInner = f->leftInner, rightInner = f->rightInner;
        const float leftJump = f->leftJump, rightJump = f->rightJump;
        float x = flight.star.x, viewX = flight.viewX, drift = flight.drift;
        float nearest = state.nearest, centred = state.centred;
        int jumps = flight.jumps, stars = state.stars;
        uint64_t* caught = state.caught.data();
        const auto store = [&] {
            flight.star.x = x;
            flight.viewX = viewX;
            flight.drift = drift;
            flight.jumps = jumps;
            state.nearest = nearest;
            state.centred = centred;
            state.stars = stars;
        };
        size_t next = 0;
        const auto snapshotStep = [&] { return next < branches ? branchAt[next] + 1 : horizon + 1; };
        int snapshotAt = snapshotStep();
        const Near* const entries = rows.data();
        const int* const row = rowStart.data();
        for (int step = from; step <= horizon; ++step) {
            if (step == snapshotAt) {
                store();
                for (; next < branches && branchAt[next] == step - 1; ++next) {
                    snapshots[next] = state;
                    reached[next] = 1;
                }
                snapshotAt = snapshotStep();
            }
            // As Flight::Advance, but for the height.
            x += sideways;
            const float relative = x - viewX;
            float jump = 0;
            if (relative - starRadius <= leftInner) {
                jump = leftJump;
            } else if (relative + starRadius >= rightInner) {
                jump = rightJump;
            }
            if (jump != 0) {
                viewX += jump;
                drift += jump;
                ++jumps;
            }
            centred += 1.0f - std::min(1.0f, std::fabs(x - viewX) / 2.5f);
            const Near* const end = entries + row[step];
            for (const Near* e = entries + row[step - 1]; e != end; ++e) {
                const float dx = e->x + drift - x;
                if (dx * dx + e->dy2 > e->far2) continue;
                const float gap = std::sqrt(dx * dx + e->dy2) - e->radius - starRadius;
                if (e->bit >= 0) {
                    uint64_t& word = caught[e->bit / 64];
                    const uint64_t bit = uint64_t{1} << (e->bit % 64);
                    if (!(word & bit) && gap < 0) {
                        word |= bit;
                        ++stars;
                    }
                    continue;
                }
                // Later crashes are less bad.
                if (gap < kMargin) {
                    store();
                    const float crash = -1000.0f + 100.0f * step * kStep + 20.0f * stars;
                    return {crash, crash, crash};
                }
                nearest = std::min(nearest, gap);
            }
        }
        store();
        const int flownJumps = jumps - jumpsBefore;
        Scores scores;
        for (int flipsUsed = 0; flipsUsed < 3; ++flipsUsed) {
            // Like a person, the bot keeps the star near the middle, where it sees what comes and
            // can dodge either way, and crosses a wall (into unseen space) only to get out of trouble.
            scores[flipsUsed] = 60.0f * stars + 4.0f * nearest + 1.5f * centred / static_cast<float>(horizon) -
                                2.5f * flownJumps - 0.3f * flipsUsed;
        }
        return scores;
    }

    // Flies the plans that start, flipping, from `starts`, each after its own from[j] - 1 steps (in
    // rising order), all then heading the same way with no more flips, side by side to the end,
    // and puts each one's score with two flips paid for in `scores`. Each lane does exactly what
    // Fly does alone, the same operations on the same values in the same order; working the lanes
    // as one vector is what makes the plans with two flips, most of the planning, cheap.
    void FlyTogether(const PlanState* const* starts, const int* from, int count, int jumpsBefore,
                     float* scores) const {
        const Floats starRadius = Splat(f->starRadius), leftInner = Splat(f->leftInner);
        const Floats rightInner = Splat(f->rightInner), leftJump = Splat(f->leftJump);
        const Floats rightJump = Splat(f->rightJump), zero = Splat(0.0f), one = Splat(1.0f);
        const Floats centreRange = Splat(2.5f);
        const Ints magnitude = SplatInt(0x7fffffff);
        Floats sideways, x, viewX, drift, centred;
        Ints jumps, flying;  // flying: -1 for a lane started and not crashed
        float nearest[kLanes];
        int stars[kLanes];
        laneBits.resize(kLanes * words);
        // A lane joins at its own step. Until then it flies from its start anyway, unscored and
        // never meeting a body, and spare lanes do the same from the first start.
        const auto join = [&](int j) {
            const PlanState& s = *starts[j < count ? j : 0];
            sideways[j] = -s.flight.heading * f->climb * kStep;
            x[j] = s.flight.star.x;
            viewX[j] = s.flight.viewX;
            drift[j] = s.flight.drift;
            centred[j] = s.centred;
            jumps[j] = s.flight.jumps;
            nearest[j] = s.nearest;
            stars[j] = s.stars;
            std::copy_n(s.caught.data(), words, laneBits.data() + j * words);
        };
        for (int j = 0; j < kLanes; ++j) {
            join(j);
            flying[j] = 0;
        }
        int joined = 0;
        int left = count;
        const Near* const entries = rows.data();
        const int* const row = rowStart.data();
        for (int step = from[0]; step <= horizon && left > 0; ++step) {
            for (; joined < count && from[joined] == step; ++joined) {
                join(joined);
                flying[joined] = -1;
            }
            // As Fly's step.
            x += sideways;
            const Floats relative = x - viewX;
            const Ints atLeft = relative - starRadius <= leftInner;
            const Ints atRight = relative + starRadius >= rightInner;
            // Mostly no lane is at a wall: the branch keeps the view out of the step's chain of work.
            if (Any(atLeft | atRight)) {
                const Floats jump = Pick(atLeft, leftJump, Pick(atRight, rightJump, zero));
                const Ints jumped = jump != zero;
                viewX = Pick(jumped, viewX + jump, viewX);
                drift = Pick(jumped, drift + jump, drift);
                jumps -= jumped;  // a true lane of a comparison is -1
            }
            const Floats off = BitsAs<Floats>(magnitude & BitsAs<Ints>(x - viewX)) / centreRange;
            centred += one - Pick(off < one, off, one);  // std::min(1.0f, off)
            const Near* const end = entries + row[step];
            for (const Near* e = entries + row[step - 1]; e != end; ++e) {
                const Floats dx = Splat(e->x) + drift - x;
                const Floats d2 = dx * dx + Splat(e->dy2);
                const Ints close = ~(d2 > Splat(e->far2)) & flying;
                if (!Any(close)) continue;
                for (int j = 0; j < count; ++j) {
                    if (!close[j]) continue;
                    const float gap = std::sqrt(d2[j]) - e->radius - f->starRadius;
                    if (e->bit >= 0) {
                        uint64_t& word = laneBits[j * words + e->bit / 64];
                        const uint64_t bit = uint64_t{1} << (e->bit % 64);
                        if (!(word & bit) && gap < 0) {
                            word |= bit;
                            ++stars[j];
                        }
                        continue;
                    }
                    if (gap < kMargin) {
                        scores[j] = -1000.0f + 100.0f * step * kStep + 20.0f * stars[j];
                        flying[j] = 0;
                        --left;
                        continue;
                    }
                    nearest[j] = std::min(nearest[j], gap);
                }
            }
        }
        for (int j = 0; j < count; ++j) {
            if (!flying[j]) continue;
            const float lane = centred[j];
            scores[j] = 60.0f * stars[j] + 4.0f * nearest[j] + 1.5f * lane / static_cast<float>(horizon) -
                        2.5f * (jumps[j] - jumpsBefore) - 0.3f * 2;
        }
    }

    static constexpr int kLanes = kVectorLanes;

private:
    // A body close enough in height to the star's at some step.
    struct Near {
        float x;     // across, before the view's drift
        float dy2;   // its height against the star's, squared
        float far2;  // the squared distance beyond which it is ignored
        float radius;
        int bit;  // a friendly star's bit in PlanState::caught; -1 for a trap
    };

    const AutoPlayer::Field* f = nullptr;
    int horizon = 0;
    size_t words = 0;
    std::vector<float> far2;     // per body, the squared distance beyond which it is ignored
    std::vector<int> friendBit;  // per body, its bit in PlanState::caught (-1: a trap)
    std::vector<int> rowStart;   // per step, where its bodies start in rows
    std::vector<Near> rows;      // the bodies close enough in height, step by step
    std::vector<int> friendsAfter;  // per step, friendly stars met only after it
    std::vector<char> met;          // per friendly star, scratch for Prepare
    mutable std::vector<uint64_t> laneBits;  // FlyTogether's caught bits, lane by lane
};

// The planner's buffers, kept between decisions: a decision runs every frame.
struct Planner {
    PlanFlights flights;
    std::vector<AutoPlayer::Body> bodies;  // those of the field that can matter
    PlanState straight, once;
    std::vector<PlanState> firstFlips, secondFlips;  // secondFlips[a * choices + b]: flips at a, then b
    std::vector<char> firstReached, secondReached, flownOnce;
    std::vector<int> flipAt;
};

}  // namespace

AutoPlayer::Model AutoPlayer::Perfect() {
    return {};
}

AutoPlayer::Model AutoPlayer::Human() {
    Model m;
    m.name = "human";
    m.reactionDelay = 0.25f;
    m.planAhead = 0.8f;
    m.positionError = 0.15f;
    m.minTapInterval = 0.2f;
    m.seesOffScreen = false;
    return m;
}

AutoPlayer::Model AutoPlayer::OneTap() {
    Model m;
    m.name = "one-tap";
    m.steers = false;
    return m;
}

bool AutoPlayer::ModelNamed(const std::string& name, Model& out) {
    for (const Model& m : {Perfect(), Human(), OneTap()}) {
        if (name == m.name) {
            out = m;
            return true;
        }
    }
    return false;
}

AutoPlayer::AutoPlayer() : AutoPlayer(Perfect()) {}

AutoPlayer::AutoPlayer(Model m, uint32_t seed) : model(m), noise(seed) {}

bool AutoPlayer::ShouldFlip(const Field& field, float planAhead, float age,
                            const std::vector<float>& pastFlips) {
    // Carry the look forward to now with the flips already made since it was taken.
    Flight flight{field.star, field.heading, field.viewX};
    const int pastSteps = static_cast<int>(std::lround(age / kStep));
    size_t nextFlip = 0;
    for (int step = 0; step < pastSteps; ++step) {
        while (nextFlip < pastFlips.size() && pastFlips[nextFlip] <= static_cast<float>(step) * kStep) {
            flight.heading = -flight.heading;
            ++nextFlip;
        }
        flight.Advance(field);
    }
    for (; nextFlip < pastFlips.size(); ++nextFlip) flight.heading = -flight.heading;

    const int horizon = std::max(1, static_cast<int>(std::lround(planAhead / kStep)));
    // Only bodies whose height can meet the star's within the plan matter (the plans try every
    // flip time, so this pruning is what keeps a decision cheap).
    thread_local Planner p;
    p.bodies.clear();
    const float from = static_cast<float>(pastSteps) * kStep;
    const float until = static_cast<float>(pastSteps + horizon) * kStep;
    const float lowest = flight.star.y, highest = flight.star.y + field.climb * (until - from);
    for (const Body& b : field.bodies) {
        // The score counts clearances up to kClearanceCap.
        const float reach = b.radius + field.starRadius + kClearanceCap + 0.01f;
        const float top = b.position.y - b.fallSpeed * from, bottom = b.position.y - b.fallSpeed * until;
        if (std::min(top, bottom) - reach > highest || std::max(top, bottom) + reach < lowest) continue;
        p.bodies.push_back(b);
    }
    const int choices = std::max(1, static_cast<int>(std::lround(planAhead * 0.625f / kFlipGrid)) + 1);
    // The plans: no flip; a flip at flipAt[a]; a flip at flipAt[a] and another at a later flipAt[b].
    p.flipAt.resize(choices);
    for (int a = 0; a < choices; ++a) p.flipAt[a] = static_cast<int>(std::lround(a * kFlipGrid / kStep));
    p.flights.Prepare(field, p.bodies, flight.star.y, pastSteps, horizon);
    const int jumpsBefore = flight.jumps;
    float bestNow = -std::numeric_limits<float>::infinity();
    float bestLater = -std::numeric_limits<float>::infinity();
    const auto keep = [&](int firstFlip, float value) {
        if (firstFlip == 0) {
            bestNow = std::max(bestNow, value);
        } else {
            bestLater = std::max(bestLater, value);
        }
    };

    p.flights.Start(p.straight, flight);
    p.firstFlips.resize(choices);
    p.firstReached.resize(choices);
    const PlanFlights::Scores straight = p.flights.Fly(p.straight, 1, false, p.flipAt.data(), choices,
                                                       p.firstFlips.data(), p.firstReached.data(), jumpsBefore);
    keep(-1, straight[0]);
    // A plan can only change the decision by beating the best of its kind so far: the bounds skip
    // the others. Which ones are skipped depends on the order the plans are flown in; the best of
    // each kind does not.
    const auto beaten = [&](const PlanState& state, int t1, int step, int flipsUsed) {
        return p.flights.Bound(state, step, jumpsBefore, flipsUsed) < (t1 == 0 ? bestNow : bestLater);
    };
    const size_t plans = static_cast<size_t>(choices) * choices;
    p.secondFlips.resize(plans);
    p.secondReached.assign(plans, 0);
    p.flownOnce.assign(choices, 0);
    for (int a = 0; a < choices; ++a) {
        const int t1 = p.flipAt[a];
        // A flip past the horizon, or after a crash, leaves the flight as it was.
        if (!p.firstReached[a]) {
            keep(t1, straight[1]);
            for (int b = a + 1; b < choices; ++b) keep(t1, straight[2]);
            continue;
        }
        if (beaten(p.firstFlips[a], t1, t1, 1)) continue;
        p.once = p.firstFlips[a];
        const size_t second = static_cast<size_t>(a) * choices + a + 1;
        const size_t laterCount = static_cast<size_t>(choices - a - 1);
        const PlanFlights::Scores once =
            p.flights.Fly(p.once, t1 + 1, true, p.flipAt.data() + a + 1, laterCount, p.secondFlips.data() + second,
                          p.secondReached.data() + second, jumpsBefore);
        p.flownOnce[a] = 1;
        keep(t1, once[1]);
        for (size_t b = 0; b < laterCount; ++b) {
            if (!p.secondReached[second + b]) keep(t1, once[2]);
        }
    }
    // The plans with two flips all fly on from their second flip the same way (back to the first
    // heading): they fly side by side, a few at a time, in the order of their second flips so that
    // the lanes of a group start close together. A group is made of the plans not beaten by the
    // best so far.
    PlanState const* group[PlanFlights::kLanes];
    int groupFrom[PlanFlights::kLanes], groupFirst[PlanFlights::kLanes];
    float groupScores[PlanFlights::kLanes];
    int grouped = 0;
    const auto flyGroup = [&] {
        p.flights.FlyTogether(group, groupFrom, grouped, jumpsBefore, groupScores);
        for (int k = 0; k < grouped; ++k) keep(groupFirst[k], groupScores[k]);
        grouped = 0;
    };
    for (int b = 1; b < choices; ++b) {
        for (int a = 0; a < b; ++a) {
            const size_t plan = static_cast<size_t>(a) * choices + b;
            if (!p.flownOnce[a] || !p.secondReached[plan]) continue;
            if (beaten(p.secondFlips[plan], p.flipAt[a], p.flipAt[b], 2)) continue;
            group[grouped] = &p.secondFlips[plan];
            groupFrom[grouped] = p.flipAt[b] + 1;
            groupFirst[grouped] = p.flipAt[a];
            if (++grouped == PlanFlights::kLanes) flyGroup();
        }
    }
    if (grouped > 0) flyGroup();
    return bestNow > bestLater;
}

void AutoPlayer::OnInput() {
    if (queue.Idle() && !ending) {
        if (cooldown > 0) --cooldown;
        Decide();
        EndWhenOver();
    }
    queue.Pump();
    Input::BeginFrameOnce(Time::frameCount);
}

void AutoPlayer::Flip(float heading) {
    const Vec2 at{Application::ScreenWidth() * kTapPoint.x, Application::ScreenHeight() * kTapPoint.y};
    IngameManagers* round = IngameManagers::Instance;
    if (round && round->Control == MetaData::ControlType::Slide) {
        const float travel = GestureQueue::SwipeTravel() * (heading > 0 ? 1.0f : -1.0f);
        queue.Swipe(at, at + Vec2{travel, 0});
    } else {
        queue.Tap(at);
    }
    ++flips;
    cooldown = kCooldownFrames;
    lastTap = Time::unscaledTimeExact;
    flipTimes.push_back(Time::timeExact);
}

float AutoPlayer::Misjudge() {
    if (model.positionError <= 0) return 0;
    return std::normal_distribution<float>(0, model.positionError)(noise);
}

Vec2 AutoPlayer::ErrorOf(const GameObject& body) {
    if (model.positionError <= 0) return {};
    for (const auto& [seen, error] : errors) {
        if (seen.Get() == &body) return error;
    }
    const Vec2 error{Misjudge(), Misjudge()};
    errors.emplace_back(const_cast<GameObject&>(body), error);
    return error;
}

bool AutoPlayer::See(Field& field) {
    IngameManagers* round = IngameManagers::Instance;
    DrowLine* star = DrowLine::Instance;
    if (!round || !star) return false;
    const Vec3 at = star->transform().position();
    field.star = at.xy() + ErrorOf(star->gameObject());
    if (auto* collider = star->GetComponent<CircleCollider2D>()) field.starRadius = WorldRadius(*collider);
    field.heading = star->Direction.x >= 0 ? 1.0f : -1.0f;
    field.climb = PlayTuning::kClimbRate * round->State->Speed;
    field.viewX = round->transform().position().x;
    field.hurts = star->EffectCollistion;
    field.leftInner = -1e9f;
    field.rightInner = 1e9f;
    for (const Ref<GameObject>* wall : {&round->Stage->LeftWall, &round->Stage->RightWall}) {
        if (!*wall) continue;
        auto* script = (*wall)->GetComponent<WallScript>();
        auto* area = (*wall)->GetComponent<Collider2D>();
        if (!script || !area) continue;
        const Rect box = area->bounds();
        if ((*wall)->name == "Left") {
            field.leftInner = box.x + box.width - field.viewX;
            field.leftJump = script->leftConstraint + round->Stage->Left.x + script->MoveViewerSpace;
        } else {
            field.rightInner = box.x - field.viewX;
            field.rightJump = script->RightConstraint + round->Stage->Right.x - script->MoveViewerSpace;
        }
    }
    std::erase_if(errors, [](const auto& entry) { return !entry.first; });
    Rect screen{-1e9f, -1e9f, 2e9f, 2e9f};
    if (!model.seesOffScreen) {
        const Camera* camera = Camera::main();
        if (!camera) return false;
        const Vec3 c = camera->transform().position();
        const float halfWidth = camera->HalfWidth();
        const float halfHeight = camera->orthographicSize;
        screen = {c.x - halfWidth, c.y - halfHeight, 2 * halfWidth, 2 * halfHeight};
    }
    for (Collider2D* collider : Physics2D::ActiveColliders()) {
        auto* circle = dynamic_cast<CircleCollider2D*>(collider);
        if (!circle || &circle->gameObject() == &star->gameObject()) continue;
        const Vec2 p = circle->transform().position().xy();
        if (std::fabs(p.y - at.y) > kReach) continue;
        Body body{p, WorldRadius(*circle)};
        if (p.x + body.radius < screen.x || p.x - body.radius > screen.x + screen.width ||
            p.y + body.radius < screen.y || p.y - body.radius > screen.y + screen.height)
            continue;
        if (auto* trap = circle->GetComponent<TrapItems>()) {
            if (!trap->EnableCollisionPlayer) continue;
            body.fallSpeed = trap->StopMoveAtFinishLine ? 0 : trap->Speed;
        } else if (auto* friendly = circle->GetComponent<StarInGame>()) {
            body.fallSpeed = friendly->Speed;
            body.friendly = true;
        } else {
            continue;
        }
        body.position = body.position + ErrorOf(circle->gameObject());
        field.bodies.push_back(body);
    }
    return true;
}

void AutoPlayer::Decide() {
    IngameManagers* round = IngameManagers::Instance;
    DrowLine* star = DrowLine::Instance;
    const bool playing = round && star && star->gameObject().activeInHierarchy() && Time::timeScale != 0 &&
                         round->State->BeforeFinishLine() && !round->UIEnabled;
    if (!playing) {
        // What was seen before a pause or a crash says nothing about the field after it.
        looks.clear();
        flipTimes.clear();
        return;
    }
    // Let the scene settle for a moment, then start the round like a player would.
    if (!IngameManagers::IsStartGame()) {
        if (Time::unscaledTime >= kStartAfter) {
            Flip(1);
            startedAt = Time::timeExact;
            lastRoundSeconds = 0;
        }
        return;
    }

    if (!model.steers) return;
    Look look;
    look.time = Time::timeExact;
    if (!See(look.field)) return;
    looks.push_back(std::move(look));
    const double now = Time::timeExact;
    // The newest look that is at least the reaction delay old; none yet means nothing to act on.
    while (looks.size() > 1 && looks[1].time <= now - model.reactionDelay + Time::kEpsilon) looks.pop_front();
    if (looks.front().time > now - model.reactionDelay + Time::kEpsilon) return;
    const Look& seen = looks.front();
    std::erase_if(flipTimes, [&](double t) { return t < seen.time - Time::kEpsilon; });

    if (cooldown > 0) return;
    if (Time::unscaledTimeExact - lastTap < model.minTapInterval - Time::kEpsilon) return;
    std::vector<float> past;
    for (double t : flipTimes) past.push_back(static_cast<float>(t - seen.time));
    const float age = static_cast<float>(now - seen.time);
    if (ShouldFlip(seen.field, model.planAhead, age, past)) Flip(-star->Direction.x);
}

void AutoPlayer::EndWhenOver() {
    IngameManagers* round = IngameManagers::Instance;
    if (!round) return;
    // With an input script the script drives the screens after the round (continue, next level).
    if (!App::Options().inputScript.empty()) return;
    const std::string_view result = round->State->Result();
    if (result != "win" && result != "lose" && result != "crashed") return;
    ending = true;
    lastRoundSeconds = Time::timeExact - startedAt;
    char line[160];
    std::snprintf(line, sizeof line, "the %s bot's round is over after %.2f s: %s", model.name,
                  lastRoundSeconds, std::string(result).c_str());
    App::EndRun(line);
}

}  // namespace nuxa
