#include "game/app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <array>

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

// The plans share most of their flights: every plan with the same first flip flies the same way
// up to its second flip, and every plan flies straight up to its first. So a flight runs once from
// its branch point, leaving a snapshot at each later flip time, and each snapshot starts a child
// flight. Every plan gets exactly the score that flying it alone from the start would give: the
// same operations on the same values in the same order.
struct PlanState {
    Flight flight;
    float nearest = kClearanceCap;
    float centred = 0;
    int stars = 0;
    std::vector<uint64_t> caught;  // a bit per friendly star
};

class PlanFlights {
public:
    // A flight's scores for the plans that end with it: with 0, 1 or 2 flips paid for (the flips
    // made, and those planned past a crash or the horizon, which change nothing else).
    using Scores = std::array<float, 3>;

    void Prepare(const AutoPlayer::Field& field, float starY, int startStep, int planHorizon) {
        f = &field;
        horizon = planHorizon;
        far2.resize(f->bodies.size());
        friendBit.assign(f->bodies.size(), -1);
        int friends = 0;
        for (size_t i = 0; i < f->bodies.size(); ++i) {
            const float far = f->bodies[i].radius + f->starRadius + kClearanceCap;
            far2[i] = far * far;
            if (f->bodies[i].friendly) friendBit[i] = friends++;
        }
        words = static_cast<size_t>(friends + 63) / 64;
        // The star climbs at one rate whatever its heading, so a body's height against the star's
        // at each step is the same in every plan: work it out once, and keep per step only the
        // bodies close enough in height to matter (dx * dx + dy * dy is never below dy * dy).
        rowStart.assign(1, 0);
        index.clear();
        dys.clear();
        for (int step = 1; step <= horizon; ++step) {
            starY += f->climb * kStep;
            const float t = static_cast<float>(startStep + step) * kStep;
            for (size_t i = 0; i < f->bodies.size(); ++i) {
                const AutoPlayer::Body& b = f->bodies[i];
                const float dy = b.position.y - b.fallSpeed * t - starY;
                if (dy * dy > far2[i]) continue;
                index.push_back(static_cast<int>(i));
                dys.push_back(dy);
            }
            rowStart.push_back(static_cast<int>(index.size()));
        }
        // How many friendly stars are still to be met after each step, for Bound.
        friendsAfter.assign(horizon + 1, 0);
        std::vector<char> met(f->bodies.size(), 0);
        int count = 0;
        for (int step = horizon; step >= 1; --step) {
            friendsAfter[step] = count;
            for (int k = rowStart[step - 1]; k < rowStart[step]; ++k) {
                const int i = index[k];
                if (f->bodies[i].friendly && !met[i]) {
                    met[i] = 1;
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
        state.caught.assign(words, 0);
    }

    // Flies `state` (steps 1..from-1 done) to the end of the plan, flipping first when `flipFirst`,
    // copies into snapshots[k] the state before step branchAt[k] + 1 for each branch point reached
    // before a crash (reached[k] says which were), and returns the flight's scores.
    Scores Fly(PlanState& state, int from, bool flipFirst, const int* branchAt, size_t branches,
               std::vector<PlanState>& snapshots, std::vector<char>& reached, int jumpsBefore) const {
        if (snapshots.size() < branches) snapshots.resize(branches);
        reached.assign(branches, 0);
        size_t next = 0;
        if (flipFirst) state.flight.heading = -state.flight.heading;
        for (int step = from; step <= horizon; ++step) {
            for (; next < branches && branchAt[next] == step - 1; ++next) {
                snapshots[next] = state;
                reached[next] = 1;
            }
            state.flight.Advance(*f);
            state.centred += 1.0f - std::min(1.0f, std::fabs(state.flight.star.x - state.flight.viewX) / 2.5f);
            for (int k = rowStart[step - 1]; k < rowStart[step]; ++k) {
                const int i = index[k];
                const float dy = dys[k];
                const AutoPlayer::Body& b = f->bodies[i];
                const float dx = b.position.x + state.flight.drift - state.flight.star.x;
                if (dx * dx + dy * dy > far2[i]) continue;
                const float gap = std::sqrt(dx * dx + dy * dy) - b.radius - f->starRadius;
                if (b.friendly) {
                    uint64_t& word = state.caught[friendBit[i] / 64];
                    const uint64_t bit = uint64_t{1} << (friendBit[i] % 64);
                    if (!(word & bit) && gap < 0) {
                        word |= bit;
                        ++state.stars;
                    }
                    continue;
                }
                if (!f->hurts) continue;
                // Later crashes are less bad.
                if (gap < kMargin) {
                    const float crash = -1000.0f + 100.0f * step * kStep + 20.0f * state.stars;
                    return {crash, crash, crash};
                }
                state.nearest = std::min(state.nearest, gap);
            }
        }
        const int jumps = state.flight.jumps - jumpsBefore;
        Scores scores;
        for (int flipsUsed = 0; flipsUsed < 3; ++flipsUsed) {
            // Like a person, the bot keeps the star near the middle, where it sees what comes and
            // can dodge either way, and crosses a wall (into unseen space) only to get out of trouble.
            scores[flipsUsed] = 60.0f * state.stars + 4.0f * state.nearest +
                                1.5f * state.centred / static_cast<float>(horizon) - 2.5f * jumps -
                                0.3f * flipsUsed;
        }
        return scores;
    }

private:
    const AutoPlayer::Field* f = nullptr;
    int horizon = 0;
    size_t words = 0;
    std::vector<float> far2;     // per body, the squared distance beyond which it is ignored
    std::vector<int> friendBit;  // per body, its bit in PlanState::caught (-1: a trap)
    std::vector<int> rowStart;   // per step, where its bodies start in index and dys
    std::vector<int> index;      // the bodies close enough in height, step by step
    std::vector<float> dys;      // their height against the star's
    std::vector<int> friendsAfter;  // per step, friendly stars met only after it
};

// The planner's buffers, kept between decisions: a decision runs every frame.
struct Planner {
    PlanFlights flights;
    PlanState straight, once, twice;
    std::vector<PlanState> firstFlips, secondFlips;
    std::vector<char> firstReached, secondReached, none;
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
    Field near = field;
    near.bodies.clear();
    const float from = static_cast<float>(pastSteps) * kStep;
    const float until = static_cast<float>(pastSteps + horizon) * kStep;
    const float lowest = flight.star.y, highest = flight.star.y + field.climb * (until - from);
    for (const Body& b : field.bodies) {
        // The score counts clearances up to kClearanceCap.
        const float reach = b.radius + field.starRadius + kClearanceCap + 0.01f;
        const float top = b.position.y - b.fallSpeed * from, bottom = b.position.y - b.fallSpeed * until;
        if (std::min(top, bottom) - reach > highest || std::max(top, bottom) + reach < lowest) continue;
        near.bodies.push_back(b);
    }
    const int choices = std::max(1, static_cast<int>(std::lround(planAhead * 0.625f / kFlipGrid)) + 1);
    thread_local Planner p;
    // The plans: no flip; a flip at flipAt[a]; a flip at flipAt[a] and another at a later flipAt[b].
    p.flipAt.resize(choices);
    for (int a = 0; a < choices; ++a) p.flipAt[a] = static_cast<int>(std::lround(a * kFlipGrid / kStep));
    p.flights.Prepare(near, flight.star.y, pastSteps, horizon);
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
    const PlanFlights::Scores straight =
        p.flights.Fly(p.straight, 1, false, p.flipAt.data(), choices, p.firstFlips, p.firstReached, jumpsBefore);
    keep(-1, straight[0]);
    for (int a = 0; a < choices; ++a) {
        const int t1 = p.flipAt[a];
        // A flip past the horizon, or after a crash, leaves the flight as it was.
        if (!p.firstReached[a]) {
            keep(t1, straight[1]);
            for (int b = a + 1; b < choices; ++b) keep(t1, straight[2]);
            continue;
        }
        // A plan can only change the decision by beating the best of its kind so far.
        const float& best = t1 == 0 ? bestNow : bestLater;
        if (p.flights.Bound(p.firstFlips[a], t1, jumpsBefore, 1) < best) continue;
        p.once = p.firstFlips[a];
        const int* later = p.flipAt.data() + a + 1;
        const size_t laterCount = static_cast<size_t>(choices - a - 1);
        const PlanFlights::Scores once = p.flights.Fly(p.once, t1 + 1, true, later, laterCount, p.secondFlips,
                                                       p.secondReached, jumpsBefore);
        keep(t1, once[1]);
        for (size_t b = 0; b < laterCount; ++b) {
            if (!p.secondReached[b]) {
                keep(t1, once[2]);
                continue;
            }
            if (p.flights.Bound(p.secondFlips[b], later[b], jumpsBefore, 2) < best) continue;
            p.twice = p.secondFlips[b];
            keep(t1, p.flights.Fly(p.twice, later[b] + 1, true, nullptr, 0, p.secondFlips, p.none, jumpsBefore)[2]);
        }
    }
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
    for (const Ref<GameObject>* wall : {&round->LeftWall, &round->RightWall}) {
        if (!*wall) continue;
        auto* script = (*wall)->GetComponent<WallScript>();
        auto* area = (*wall)->GetComponent<Collider2D>();
        if (!script || !area) continue;
        const Rect box = area->bounds();
        if ((*wall)->name == "Left") {
            field.leftInner = box.x + box.width - field.viewX;
            field.leftJump = script->leftConstraint + round->Left.x + script->MoveViewerSpace;
        } else {
            field.rightInner = box.x - field.viewX;
            field.rightJump = script->RightConstraint + round->Right.x - script->MoveViewerSpace;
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
