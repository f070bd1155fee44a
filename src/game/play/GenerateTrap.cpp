/*
 * Schedules and places the falling bodies of a round. Start sets up repeating calls: InitTrap for
 * traps and score, and then either IniFriendStar in a mission or IncresPlanetSpeed otherwise. Both
 * kinds of body go through SpawnClear, which looks for a point where a trap and a friendly star do
 * not touch, and become children of this object. LateUpdate moves those children with the view and
 * removes the ones left behind. Selector, shared by the spawn methods, switches between the two
 * point sets.
 */
#include "game/play/GenerateTrap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Shape2D.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/PlayTuning.h"
#include "game/play/FirstMissionScript.h"
#include "game/play/IngameManagers.h"
#include "game/play/MissionResultView.h"
#include "game/play/RotateStar.h"
#include "game/play/RoundState.h"
#include "game/play/StarInGame.h"
#include "game/play/TrapItems.h"
#include "game/world/ZelmoraCore.h"

namespace nuxa {
namespace {

using PlayTuning::kFirstLevel;
using PlayTuning::kSpawnAbove;
constexpr const char* kInitTrap = "InitTrap";
constexpr const char* kFriendStar = "IniFriendStar";
// An interval of 0 (or a broken level) would spawn every frame; nothing spawns faster than this.
constexpr float kShortestInterval = 0.05f;
// A schedule whose period cannot be worked out (no friendly stars) fires once, at the start.
constexpr float kNever = 1e9f;
// How far outside the view a spawned object may go before it is removed: traps spawn 5 above the
// top edge, and the remover below the view meets what falls first.
constexpr float kBeyondTop = 12;
constexpr float kBeyondBottom = 4;
constexpr float kBeyondSide = 2;

bool OnFirstLevel() {
    return IngameManagers::IsMission() && IngameManagers::LevelId() == kFirstLevel;
}

}  // namespace

void GenerateTrap::Start() {
    instance = this;
    StartTrapAgain();
    if (IngameManagers::IsMission()) {
        const ZelmoraCore::Level& level = GameManager::instance->Level;
        const auto friends = static_cast<float>(level.FriendlyPlanets.size());
        const float speed = State ? State->Speed : 1;
        const float mission = State ? State->MissionLenght : level.PlayDistance();
        // Spreads the friendly stars over the time the view needs for a third of the mission. For
        // 300 units, 5 stars and a climb of 4 units a second that is 300 / 3 / 5 / 4 = 5 s between
        // stars. With no friendly planets the float division gives no finite value, which
        // GeneratFriendlyStars turns into kNever.
        timeIniStar = mission / 3 / friends / (speed * PlayTuning::kClimbRate);
        StartLevelCount = static_cast<int32_t>(level.FriendlyPlanets.size());
        GeneratFriendlyStars();
        if (level.LevelId == kFirstLevel && FirstLevel) {
            GameObject* parent = ParentObject.Get();
            GameObject& layout =
                Instantiate(FirstLevel, parent ? parent->transform().position() : Vec3{}, {}, parent);
            layout.transform().localScale = {1, 1, 1};
            for (TrapItems* items : layout.GetComponentsInChildren<TrapItems>(true))
                items->FinishLine = FinishLine;
            SpinWithRound(layout);
            if (auto* script = layout.GetComponent<FirstMissionScript>()) script->View = Ingamemanager;
            // Activated last, after the finish line, the round state and the view have been handed
            // to the layout's components.
            layout.SetActive(true);
        }
    } else {
        // The first call comes at 0 s, so the default speed of 3 drops to 2.9 at once. At 0.1 per
        // 25 s it reaches the minimum of 0.5 after about 600 s.
        InvokeRepeating([this] { IncresPlanetSpeed(); }, 0, 25, "IncresPlanetSpeed");
    }
}

void GenerateTrap::LateUpdate() {
    // The shift must precede the removal: tested before being carried along, children could count
    // as outside the side margin after a sideways jump of the view.
    FollowView();
    RemoveOutOfView();
}

void GenerateTrap::IncresPlanetSpeed() {
    PlantSpeed = std::max(PlantSpeed - 0.1f, MinimumPlantSpeed);
}

void GenerateTrap::FollowView() {
    if (!Ingamemanager) return;
    Vec3 at = transform().position();
    at.x = Ingamemanager->transform().position().x;
    transform().SetPosition(at);
}

void GenerateTrap::RemoveOutOfView() {
    Camera* camera = Camera::main();
    if (!camera || !Ingamemanager) return;
    const Vec3 view = camera->transform().position();
    const float halfHeight = camera->orthographicSize;
    const float halfWidth = camera->HalfWidth();
    for (Transform* child : transform().Children()) {
        const Vec3 at = child->position();
        // With the view at y 100 and a half height of 5, a child goes once it is above 117 or
        // below 91.
        const bool gone = at.y > view.y + halfHeight + kBeyondTop ||
                          at.y < view.y - halfHeight - kBeyondBottom ||
                          std::fabs(at.x - view.x) > halfWidth + kBeyondSide;
        if (gone) Destroy(&child->gameObject());
    }
    // Also sweeps out traps that were destroyed elsewhere, so dead references do not pile up
    // during a long round.
    std::erase_if(L_activeTraps, [](const Ref<GameObject>& trap) { return !trap; });
}

void GenerateTrap::OnDestroy() {
    // The pointer is cleared only if it is still this spawner's, so a newer instance keeps its
    // registration.
    if (instance == this) instance = nullptr;
}

void GenerateTrap::StartTrapAgain() {
    float interval = initTime;
    if (IngameManagers::IsMission()) interval = GameManager::instance->Level.SpeedDrop;
    // The first tick is due at once, but InitTrap does nothing until the round has started.
    InvokeRepeating([this] { InitTrap(); }, 0, std::max(interval, kShortestInterval), kInitTrap);
    currntLevelTrap.clear();
    if (!IngameManagers::IsMission()) return;
    for (const ZelmoraCore::PlanetEnemies& kind : GameManager::instance->Level.Planets) {
        for (const Prefab& trap : ArryTraps) {
            // Prefabs are matched to the level's kinds by name. A kind listed twice adds its
            // prefab twice and so doubles its chance in the even draw; a kind without a prefab
            // adds nothing.
            if (trap.name == kind.ItemId) currntLevelTrap.push_back(trap);
        }
    }
}

void GenerateTrap::StopGeneratorTrap() {
    // Stops trap and score ticks alone; the friendly star and slow-down schedules have other names
    // and run on.
    CancelInvoke(kInitTrap);
}

void GenerateTrap::GeneratFriendlyStars() {
    const float period =
        std::isfinite(timeIniStar) && timeIniStar > 0 ? std::max(timeIniStar, kShortestInterval) : kNever;
    InvokeRepeating([this] { IniFriendStar(); }, 0, period, kFriendStar);
}

void GenerateTrap::InitTrap() {
    // The first level plays on its fixed layout, so it gets neither spawned traps nor score ticks
    // here. Started also guarantees that State is set for AddScore below.
    if (OnFirstLevel() || !Started()) return;
    GeneraterTrap();
    if (CrashMenu && CrashMenu->activeSelf()) return;
    State->AddScore(1);
}

bool GenerateTrap::Started() const {
    return State && State->IsStarted();
}

void GenerateTrap::GeneraterTrap() {
    if (!IsTrapGenerated) return;
    const std::vector<Ref<RectTransform>>& points = Selector ? iniPosition1 : iniPosition2;
    // The point is drawn before the kind, and even when no trap follows. Changing the order or
    // number of draws would change what a given random seed produces.
    const int point = PickPoint(points);
    const Prefab* chosen = nullptr;
    if (!IngameManagers::IsMission()) {
        if (!ArryTraps.empty())
            chosen = &ArryTraps[static_cast<size_t>(Random::Range(0, static_cast<int>(ArryTraps.size())))];
    } else if (State && !State->IsMissionWillFinish && !currntLevelTrap.empty()) {
        chosen =
            &currntLevelTrap[static_cast<size_t>(Random::Range(0, static_cast<int>(currntLevelTrap.size())))];
    }
    if (chosen) {
        GameObject* trap = nullptr;
        // The result is ignored because a trap stays even if no clear point was found; trap is set
        // either way.
        SpawnClear(*chosen, points, point, trap);
        if (auto* items = trap->GetComponent<TrapItems>()) {
            items->Speed = PlantSpeed;
            items->FinishLine = FinishLine;
        }
        L_activeTraps.emplace_back(*trap);
    }
    // The sets alternate even on a tick that found no kind to spawn, but not while IsTrapGenerated
    // is false.
    Selector = !Selector;
}

void GenerateTrap::GenerateTrapFirstLevel() {
    if (!IngameManagers::IsMission() || !State || State->IsMissionWillFinish) return;
    if (currntLevelTrap.empty()) return;
    const Prefab& chosen =
        currntLevelTrap[static_cast<size_t>(Random::Range(0, static_cast<int>(currntLevelTrap.size())))];
    // Uses point 6 of the second set, or its last point if there are fewer, without testing for
    // contact with friendly stars.
    GameObject& trap = Spawn(chosen, SpawnPoint(iniPosition2, 6));
    if (auto* items = trap.GetComponent<TrapItems>()) {
        items->Speed = PlantSpeed;
        items->FinishLine = FinishLine;
    }
    L_activeTraps.emplace_back(trap);
    Selector = !Selector;
}

void GenerateTrap::SpinWithRound(GameObject& spawned) const {
    for (RotateStar* spin : spawned.GetComponentsInChildren<RotateStar>(true)) spin->State = State;
}

void GenerateTrap::IniFriendStar() {
    // A tick that falls in slowed or frozen time, or before the start, is skipped without lowering
    // StartLevelCount, so its star comes on a later tick instead of being lost.
    if (OnFirstLevel() || !Started() || Time::timeScale != 1.0f || StartLevelCount < 1) return;
    if (State && State->IsMissionWillFinish) return;
    if (!FrindStar) return;
    GameObject* star = nullptr;
    const std::vector<Ref<RectTransform>>& points = Selector ? iniPosition1 : iniPosition2;
    if (!SpawnClear(FrindStar, points, PickPoint(points), star)) ++starsSpawnedTouching;
    if (auto* falling = star->GetComponent<StarInGame>()) falling->Speed = PlantSpeed;
    SpinWithRound(*star);
    --StartLevelCount;
    Selector = !Selector;
}

Vec3 GenerateTrap::SpawnPoint(const std::vector<Ref<RectTransform>>& points, int index) const {
    const Vec3 origin = Ingamemanager ? Ingamemanager->transform().position() : Vec3{};
    float x = origin.x;
    if (!points.empty() && index >= 0) {
        // Index 6 in a set of 5 points becomes 4.
        index = std::min(index, static_cast<int>(points.size()) - 1);
        const Ref<RectTransform>& point = points[static_cast<size_t>(index)];
        Camera* camera = Camera::main();
        if (point && camera) {
            // Only the x of the UI point matters: its screen centre is turned into a world x, so
            // the column fits the current camera. Without a point or camera the body spawns at the
            // view origin's x.
            const Vec2 screen = point->ScreenRect().center();
            x = camera->ScreenToWorldPoint({screen.x, screen.y, 0}).x;
        }
    }
    return {x, origin.y + kSpawnAbove, origin.z};
}

int GenerateTrap::PickPoint(const std::vector<Ref<RectTransform>>& points) const {
    return points.empty() ? -1 : Random::Range(0, static_cast<int>(points.size()));
}

// Creates the body once and then moves it from point to point until it is clear. With first = 3 in
// a set of 5 the order is 3, 4, 0, 1, 2, then the other set starting from 3 modulo its size. An
// empty other set skips the inner loop, so there is no modulo by zero.
bool GenerateTrap::SpawnClear(const Prefab& prefab, const std::vector<Ref<RectTransform>>& points, int first,
                              GameObject*& spawned) {
    spawned = &Spawn(prefab, SpawnPoint(points, first));
    if (first < 0 || !TouchesOtherKind(*spawned)) return true;
    // The sets are told apart by address, so points must refer to one of the two members and not
    // to a copy.
    const std::vector<Ref<RectTransform>>& other = &points == &iniPosition1 ? iniPosition2 : iniPosition1;
    const Vec3 blocked = spawned->transform().position();
    for (const std::vector<Ref<RectTransform>>* set : {&points, &other}) {
        for (size_t k = 0; k < set->size(); ++k) {
            const int index = static_cast<int>((static_cast<size_t>(first) + k) % set->size());
            spawned->transform().SetPosition(SpawnPoint(*set, index));
            if (!TouchesOtherKind(*spawned)) return true;
        }
    }
    spawned->transform().SetPosition(blocked);
    return false;
}

// Compares circle colliders of opposite kinds only: two traps may overlap, and so may two friendly
// stars. A body without a circle collider on its own object touches nothing.
bool GenerateTrap::TouchesOtherKind(const GameObject& body) const {
    const auto* shape = body.GetComponent<CircleCollider2D>();
    if (!shape) return false;
    const bool friendly = body.GetComponent<StarInGame>() != nullptr;
    const Shape2D mine = shape->WorldShape();
    for (Transform* child : transform().Children()) {
        const GameObject& other = child->gameObject();
        // The body is already a child of the spawner, so it has to skip itself.
        if (&other == &body || (other.GetComponent<StarInGame>() != nullptr) == friendly) continue;
        const auto* theirs = other.GetComponent<CircleCollider2D>();
        if (theirs && Overlaps(mine, theirs->WorldShape())) return true;
    }
    return false;
}

GameObject& GenerateTrap::Spawn(const Prefab& prefab, Vec3 at) {
    GameObject& object = Instantiate(prefab, at, {}, &gameObject());
    // The size is set before SpawnClear measures the collider's world shape; scaled later, the
    // contact test would use the wrong radius.
    object.transform().localScale = {0.5f, 0.5f, 0};
    return object;
}

}  // namespace nuxa
