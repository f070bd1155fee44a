#include "game/app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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

// Plays a plan (flip after t1 steps, again after t2; -1 never) from `start` and scores it.
float Score(const AutoPlayer::Field& f, Flight flight, int startStep, int horizon, int t1, int t2) {
    std::vector<bool> caught(f.bodies.size(), false);
    float nearest = kClearanceCap;
    float centred = 0;
    int stars = 0;
    const int jumpsBefore = flight.jumps;
    for (int step = 1; step <= horizon; ++step) {
        if (step - 1 == t1 || step - 1 == t2) flight.heading = -flight.heading;
        flight.Advance(f);
        centred += 1.0f - std::min(1.0f, std::fabs(flight.star.x - flight.viewX) / 2.5f);
        const float t = static_cast<float>(startStep + step) * kStep;
        for (size_t i = 0; i < f.bodies.size(); ++i) {
            const AutoPlayer::Body& b = f.bodies[i];
            const float dx = b.position.x + flight.drift - flight.star.x;
            const float dy = b.position.y - b.fallSpeed * t - flight.star.y;
            // Beyond the clearance the score counts, a body changes nothing: skip the root.
            const float far = b.radius + f.starRadius + kClearanceCap;
            if (dx * dx + dy * dy > far * far) continue;
            const float gap = std::sqrt(dx * dx + dy * dy) - b.radius - f.starRadius;
            if (b.friendly) {
                if (!caught[i] && gap < 0) {
                    caught[i] = true;
                    ++stars;
                }
                continue;
            }
            if (!f.hurts) continue;
            // Later crashes are less bad.
            if (gap < kMargin) return -1000.0f + 100.0f * step * kStep + 20.0f * stars;
            nearest = std::min(nearest, gap);
        }
    }
    const int flipsUsed = (t1 >= 0) + (t2 >= 0);
    const int jumps = flight.jumps - jumpsBefore;
    // Like a person, the bot keeps the star near the middle, where it sees what comes and can
    // dodge either way, and crosses a wall (into unseen space) only to get out of trouble.
    return 60.0f * stars + 4.0f * nearest + 1.5f * centred / static_cast<float>(horizon) - 2.5f * jumps -
           0.3f * flipsUsed;
}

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
    float bestNow = -std::numeric_limits<float>::infinity();
    float bestLater = -std::numeric_limits<float>::infinity();
    for (int a = 0; a <= choices; ++a) {
        const int t1 = a == choices ? -1 : static_cast<int>(std::lround(a * kFlipGrid / kStep));
        for (int b = a + 1; b <= choices + 1; ++b) {
            const int t2 =
                (b >= choices || t1 < 0) ? -1 : static_cast<int>(std::lround(b * kFlipGrid / kStep));
            const float value = Score(near, flight, pastSteps, horizon, t1, t2);
            if (t1 == 0) {
                bestNow = std::max(bestNow, value);
            } else {
                bestLater = std::max(bestLater, value);
            }
            if (t1 < 0) break;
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
    field.climb = 2.7f * round->Speed;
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
                         round->OnFinishLineTriger && !round->UIEnabled;
    if (!playing) {
        // What was seen before a pause or a crash says nothing about the field after it.
        looks.clear();
        flipTimes.clear();
        return;
    }
    // Let the scene settle for a moment, then start the round like a player would.
    if (!IngameManagers::IsStartGame) {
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
    const std::string& result = round->RoundResult;
    if (result != "win" && result != "lose" && result != "crashed") return;
    ending = true;
    lastRoundSeconds = Time::timeExact - startedAt;
    char line[160];
    std::snprintf(line, sizeof line, "the %s bot's round is over after %.2f s: %s", model.name,
                  lastRoundSeconds, result.c_str());
    App::EndRun(line);
}

}  // namespace nuxa
