#include "game/app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/app/App.h"
#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Application.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/play/DrowLine.h"
#include "game/play/FirstMissionScript.h"
#include "game/play/IngameManagers.h"
#include "game/play/StarInGame.h"
#include "game/play/TrapItems.h"
#include "game/play/WallScript.h"

namespace nuxa {
namespace {

constexpr float kStep = 1.0f / 30;
constexpr int kHorizonSteps = 48;  // 1.6 s ahead
constexpr float kFlipGrid = 0.1f;  // flip times the plans try, seconds apart
constexpr int kFlipChoices = 11;   // 0 .. 1.0 s, then "never"
constexpr float kMargin = 0.14f;   // clearance the bot wants from a body's edge
constexpr float kReach = 14;       // bodies further than this are ignored

float WorldRadius(const CircleCollider2D& c) {
    const Vec3 s = c.transform().lossyScale();
    return c.radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

struct PlanScore {
    float value = -std::numeric_limits<float>::infinity();
};

// Plays a plan (flip after t1 steps, again after t2; -1 never) and scores it.
float Score(const AutoPlayer::Field& f, int t1, int t2) {
    Vec2 star = f.star;
    float heading = f.heading;
    float viewX = f.viewX;
    float viewDrift = 0;  // how far the view moved sideways (bodies that follow it move too)
    std::vector<bool> caught(f.bodies.size(), false);
    float nearest = 1.0f;
    float centred = 0;
    int stars = 0;
    int jumps = 0;
    for (int step = 1; step <= kHorizonSteps; ++step) {
        if (step - 1 == t1 || step - 1 == t2) heading = -heading;
        star.x += heading * f.climb * kStep;
        star.y += f.climb * kStep;
        const float relative = star.x - viewX;
        if (relative - f.starRadius <= f.leftInner) {
            viewX += f.leftJump;
            viewDrift += f.leftJump;
            ++jumps;
        } else if (relative + f.starRadius >= f.rightInner) {
            viewX += f.rightJump;
            viewDrift += f.rightJump;
            ++jumps;
        }
        centred += 1.0f - std::min(1.0f, std::fabs(star.x - viewX) / 2.5f);
        const float t = step * kStep;
        for (size_t i = 0; i < f.bodies.size(); ++i) {
            const AutoPlayer::Body& b = f.bodies[i];
            const Vec2 at{b.position.x + (b.followsView ? viewDrift : 0), b.position.y - b.fallSpeed * t};
            const float gap = Vec2::Distance(at, star) - b.radius - f.starRadius;
            if (b.friendly) {
                if (!caught[i] && gap < 0) {
                    caught[i] = true;
                    ++stars;
                }
                continue;
            }
            if (!f.hurts) continue;
            if (gap < kMargin) return -1000.0f + 100.0f * t + 20.0f * stars;  // later crashes are less bad
            nearest = std::min(nearest, gap);
        }
    }
    const int flipsUsed = (t1 >= 0) + (t2 >= 0);
    // Like a person, the bot keeps the star near the middle, where it sees what comes and can
    // dodge either way, and crosses a wall (into unseen space) only to get out of trouble.
    return 60.0f * stars + 4.0f * nearest + 1.5f * centred / kHorizonSteps - 2.5f * jumps - 0.3f * flipsUsed;
}

}  // namespace

bool AutoPlayer::ShouldFlip(const Field& field) {
    float bestNow = -std::numeric_limits<float>::infinity();
    float bestLater = -std::numeric_limits<float>::infinity();
    for (int a = 0; a <= kFlipChoices; ++a) {
        const int t1 = a == kFlipChoices ? -1 : static_cast<int>(std::lround(a * kFlipGrid / kStep));
        for (int b = a + 1; b <= kFlipChoices + 1; ++b) {
            const int t2 =
                (b >= kFlipChoices || t1 < 0) ? -1 : static_cast<int>(std::lround(b * kFlipGrid / kStep));
            const float value = Score(field, t1, t2);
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
    cooldown = 2;
}

void AutoPlayer::Decide() {
    IngameManagers* round = IngameManagers::Instance;
    DrowLine* star = DrowLine::Instance;
    if (!round || !star || !star->gameObject().activeInHierarchy() || Time::timeScale == 0) return;
    if (!round->OnFinishLineTriger || round->UIEnabled) return;
    // Let the scene settle for a moment, then start the round like a player would.
    if (!IngameManagers::IsStartGame) {
        if (Time::unscaledTime >= 0.5f) Flip(1);
        return;
    }
    if (cooldown > 0) return;

    Field field;
    const Vec3 at = star->transform().position();
    field.star = at.xy();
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
    GameObject* layout = FirstMissionScript::instance ? &FirstMissionScript::instance->gameObject() : nullptr;
    for (Collider2D* collider : Physics2D::ActiveColliders()) {
        auto* circle = dynamic_cast<CircleCollider2D*>(collider);
        if (!circle || &circle->gameObject() == &star->gameObject()) continue;
        const Vec2 p = circle->transform().position().xy();
        if (std::fabs(p.y - at.y) > kReach) continue;
        Body body{p, WorldRadius(*circle)};
        if (auto* trap = circle->GetComponent<TrapItems>()) {
            if (!trap->EnableCollisionPlayer) continue;
            body.fallSpeed = trap->StopMoveAtFinishLine ? 0 : trap->Speed;
            body.followsView = layout && circle->transform().IsChildOf(layout->transform());
        } else if (auto* friendly = circle->GetComponent<StarInGame>()) {
            body.fallSpeed = friendly->Speed;
            body.friendly = true;
        } else {
            continue;
        }
        field.bodies.push_back(body);
    }
    if (ShouldFlip(field)) Flip(-field.heading);
}

void AutoPlayer::EndWhenOver() {
    IngameManagers* round = IngameManagers::Instance;
    if (!round) return;
    // With an input script the script drives the screens after the round (continue, next level).
    if (!App::Options().inputScript.empty()) return;
    const std::string& result = round->RoundResult;
    if (result == "win" || result == "lose") {
        ending = true;
        App::EndRun("the bot's round reached the finish: " + result);
        return;
    }
    const bool menuUp = round->CrashMenu && round->CrashMenu->activeInHierarchy();
    const bool canContinue = round->btnContenue && round->btnContenue->interactable;
    if (result == "crashed" && menuUp && !canContinue) {
        ending = true;
        App::EndRun("the bot crashed and has no continue");
    }
}

}  // namespace nuxa
