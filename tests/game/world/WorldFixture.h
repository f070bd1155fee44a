#pragma once
// Small maps built per test, and a scope that points the progression at them (it holds the
// settings owner the world code reads) with an empty in-memory preference store and a fresh
// player record.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Resources.h"
#include "game/TestReset.h"
#include "game/core/GameManager.h"
#include "game/core/GameServices.h"
#include "game/core/InitializeDataScript.h"
#include "game/storage/MinePlayer.h"
#include "game/world/ZelmoraCore.h"

namespace nuxa::test {

// World w (1-based) with `levels` levels; closed behind a points gate unless threshold is empty.
inline ZelmoraCore::Level MakeWorld(int w, int levels, const std::string& threshold) {
    ZelmoraCore::Level world;
    world.Id = w;
    world.LevelId = "Planet_" + std::to_string(w);
    world.DisplayName = "World " + std::to_string(w);
    // An open world still needs a whole number here, because the validator rejects an empty value.
    world.Associated = threshold.empty() ? "0" : threshold;
    if (!threshold.empty())
        world.gate.push_back({1, "points", MetaData::TypeMission::AssociatedPoint, false});
    for (int k = 1; k <= levels; ++k) {
        ZelmoraCore::Level level;
        level.Id = k;
        level.PlanetsId = world.LevelId;
        level.LevelId = world.LevelId + "_Level_" + std::to_string(k);
        level.Associated = "3";
        // Every level starts with an unverified gate, since a level with no gate counts as won.
        level.gate.push_back({1, "win", MetaData::TypeMission::Mission, false});
        // Three stars let each level give its full 3 points.
        level.FriendlyPlanets.resize(3);
        for (auto& star : level.FriendlyPlanets) star.ItemId = "FriendlyStar";
        ZelmoraCore::PlanetEnemies trap;
        trap.ItemId = "Planet_" + std::to_string(w) + "_1";
        // The number and the ItemId must name the same kind, or the validator reports the trap:
        // "Planet_2_1" goes with 17.
        trap.Planet = MetaData::PlanetOf(w, 1);
        level.Planets.push_back(trap);
        level.SpeedDrop = 1.2f;
        level.MaximumVelocity = 1.5f;
        level.Distance = 90;
        world.ChiledLevel.push_back(level);
    }
    return world;
}

// thresholds[i] empty: world i + 1 is open from the start.
inline ZelmoraCore::SolarSystem MakeMap(int levelsPerWorld, const std::vector<std::string>& thresholds) {
    ZelmoraCore::SolarSystem map;
    for (size_t i = 0; i < thresholds.size(); ++i) {
        map.Planets.push_back(MakeWorld(static_cast<int>(i) + 1, levelsPerWorld, thresholds[i]));
    }
    return map;
}

class ProgressScope {
    // The backend client's side of progress, counted.
    struct Counting : BackendService {
        explicit Counting(ProgressScope& scope) : scope(scope) {}
        void UpdateMissionData() override { ++scope.uploads; }
        void ClearReceivedLevels() override { ++scope.levelsCleared; }
        ProgressScope& scope;
    };

public:
    explicit ProgressScope(ZelmoraCore::SolarSystem map) {
        TestReset();
        setting.SolarSystem = std::move(map);
        GameServices::Provide<BackendService>(&GameServices::backend, std::make_shared<Counting>(*this));
        GameManager::Player = std::make_unique<MinePlayer>();
    }
    ~ProgressScope() { TestReset(); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    // Numbers start at 1 as in the level keys. A number outside the map throws from at().
    ZelmoraCore::Level& World(int w) { return setting.SolarSystem.Planets.at(w - 1); }
    ZelmoraCore::Level& Level(int w, int k) { return World(w).ChiledLevel.at(k - 1); }

    InitializeDataScript owner;
    Setting& setting = owner.SettingGame;
    int uploads = 0;
    int levelsCleared = 0;
};

// Replaces a packaged resource for one test and puts the original back afterwards.
class ScopedResource {
public:
    ScopedResource(std::string name, std::optional<std::string> text) : name(std::move(name)) {
        // The parameter of the same name has been moved from, hence this->name. The bytes are
        // copied before the resource is replaced.
        if (auto bytes = Resources::Bytes(this->name)) saved = std::string(*bytes);
        if (text) {
            Resources::RegisterText(this->name, std::move(*text));
        } else {
            Resources::Unregister(this->name);
        }
    }
    ~ScopedResource() {
        if (saved) {
            Resources::RegisterText(name, std::move(*saved));
        } else {
            // Nothing was registered before, so the test's text must not stay behind.
            Resources::Unregister(name);
        }
    }
    ScopedResource(const ScopedResource&) = delete;
    ScopedResource& operator=(const ScopedResource&) = delete;

private:
    std::string name;
    std::optional<std::string> saved;
};

}  // namespace nuxa::test
