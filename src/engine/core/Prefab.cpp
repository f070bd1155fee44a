/*
 * Keeps prefabs in one process-wide map keyed by path and turns a prefab into a scene object.
 * Registration fills the map, Load hands out a copy, and Instantiate creates the object, places it
 * and then lets the build function dress it.
 */
#include "engine/core/Prefab.h"

#include <map>

#include "engine/platform/Log.h"

namespace nuxa {
namespace {

std::map<std::string, Prefab, std::less<>>& Registry() {
    // Built on first use, so registering during static initialisation works in any order.
    // std::less<> allows lookup by string_view without building a string.
    static std::map<std::string, Prefab, std::less<>> registry;
    return registry;
}

}  // namespace

GameObject& Instantiate(const Prefab& prefab, Vec3 position, Vec3 eulerAngles, GameObject* parent) {
    GameObject& object = GameObject::Create(prefab.name + "(Clone)", parent);
    // Both setters take world values, so the parent must already be attached by Create.
    object.transform().SetPosition(position);
    object.transform().SetEulerAngles(eulerAngles);
    if (prefab.build) prefab.build(object);
    return object;
}

// Registering a path again replaces its earlier prefab.
void Prefabs::Register(std::string path, Prefab prefab) { Registry()[std::move(path)] = std::move(prefab); }

Prefab Prefabs::Load(std::string_view path) {
    auto it = Registry().find(path);
    if (it == Registry().end()) {
        Log::Warning("RESOURCES: no prefab at " + std::string(path));
        return {};
    }
    return it->second;
}

bool Prefabs::Has(std::string_view path) { return Registry().find(path) != Registry().end(); }

std::vector<std::string> Prefabs::Paths() {
    std::vector<std::string> paths;
    for (const auto& [path, prefab] : Registry()) paths.push_back(path);
    return paths;
}

}  // namespace nuxa
