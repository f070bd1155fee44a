#pragma once
// The spawner of the round: on a fixed interval of game time it creates a trap 10 units above
// the view origin at the x of one of its screen points (the two point sets alternate), and
// every tick of running play adds one to the score. In Mission mode it takes the level's trap
// kinds and drops the level's friendly stars over the first third of the way to the finish.
// Spawned objects are its children, and the spawner keeps the view origin's x (LateUpdate, step
// 8, and at once on a wall jump), so a jump carries the play field with the view. A spawned
// object that has left the view on any side is removed. Schedules are invokes, so they stop at
// time scale 0.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

namespace nuxa {

class RectTransform;
class RoundState;

class GenerateTrap : public Component {
public:
    std::vector<Prefab> ArryTraps;
    std::vector<Prefab> currntLevelTrap;
    std::vector<Ref<GameObject>> L_activeTraps;
    std::vector<Ref<RectTransform>> iniPosition1, iniPosition2;
    Prefab FrindStar;
    float initTime = 1.2f;
    Ref<GameObject> Ingamemanager;
    static inline GenerateTrap* instance = nullptr;
    float timeIniStar = 0;
    int32_t StartLevelCount = 0;
    float PlantSpeed = 3;
    // The Endless slow-down stops here: below it traps would hover on screen and, past zero, rise.
    float MinimumPlantSpeed = 0.5f;
    bool IsTrapGenerated = true;
    bool Selector = false;
    Prefab FirstLevel;
    Ref<GameObject> ParentObject;
    // The round it spawns for (set by the scene): nothing spawns before it starts, and each
    // spawn tick adds to its score.
    std::shared_ptr<RoundState> State;
    // The finish line, for the traps it spawns, and the crash menu, under which no spawn counts
    // (set by the scene).
    Ref<GameObject> FinishLine;
    Ref<GameObject> CrashMenu;

    void Awake() override { instance = this; }
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void StartTrapAgain();
    void StopGeneratorTrap();
    void GeneratFriendlyStars();
    void IncresPlanetSpeed();
    void GenerateTrapFirstLevel();

    void InitTrap();
    void GeneraterTrap();
    void IniFriendStar();

    // Moves the spawner (and so every trap and star it made) to the view origin's x.
    void FollowView();
    // Destroys what it spawned that lies outside the view by more than a margin.
    void RemoveOutOfView();

    // Friendly stars that had to spawn touching a trap because every spawn point was taken, since
    // the process started (read by the level audit; traps and stars fall together, so a star
    // spawned on a trap stays on it all the way down).
    static inline int starsSpawnedTouching = 0;

private:
    // Friendly stars spin faster once the round has begun.
    void SpinWithRound(GameObject& spawned) const;
    bool Started() const;
    // Point `index` of the set (the last one past its end; none below 0): its world x, 10 above
    // the view origin.
    Vec3 SpawnPoint(const std::vector<Ref<RectTransform>>& points, int index) const;
    GameObject& Spawn(const Prefab& prefab, Vec3 at);
    // A random index into the set (-1 for an empty set).
    int PickPoint(const std::vector<Ref<RectTransform>>& points) const;
    // Spawns at point `first` of the set, moving on to the set's next points, then the other
    // set's, while the body would touch one of the other kind (a trap and a friendly star).
    // False when every point was taken and it stays where it first spawned.
    bool SpawnClear(const Prefab& prefab, const std::vector<Ref<RectTransform>>& points, int first,
                    GameObject*& spawned);
    bool TouchesOtherKind(const GameObject& body) const;
};

}  // namespace nuxa
