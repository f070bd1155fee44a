#pragma once
// The spawner of the round: on a fixed interval of game time it creates a trap 10 units above
// the view origin at the x of one of its screen points (the two point sets alternate), and
// every tick of running play adds one to the score. In Mission mode it takes the level's trap
// kinds and drops the level's friendly stars over the first third of the way to the finish.
// Spawned objects are its children. Schedules are invokes, so they stop at time scale 0.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

namespace nuxa {

class RectTransform;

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
    bool IsTrapGenerated = true;
    bool Selector = false;
    Prefab FirstLevel;
    Ref<GameObject> ParentObject;

    void Awake() override { instance = this; }
    void Start() override;
    void OnDestroy() override;

    void StartTrapAgain();
    void StopGeneratorTrap();
    void GeneratFriendlyStars();
    void IncresPlanetSpeed() { PlantSpeed -= 0.1f; }
    void GenerateTrapFirstLevel();

    void InitTrap();
    void GeneraterTrap();
    void IniFriendStar();

private:
    // A random point of the set (or the given index): its world x, 10 above the view origin.
    Vec3 SpawnPoint(const std::vector<Ref<RectTransform>>& points, int forcedIndex = -1) const;
    GameObject& Spawn(const Prefab& prefab, Vec3 at);
};

}  // namespace nuxa
