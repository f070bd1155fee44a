#pragma once
// A template of an object: a name and a function that dresses a fresh object (components, art,
// children). Scenes hold prefabs in fields (the trap templates) and packaged prefabs are
// registered by path ("Prefabs/Trap/World_3/PlayerNuxa"). Instantiate makes a new object named
// "<name>(Clone)" at the given place and then runs the build, so Awake sees the position.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace nuxa {

struct Prefab {
    std::string name;
    std::function<void(GameObject&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

GameObject& Instantiate(const Prefab& prefab, Vec3 position = {}, Vec3 eulerAngles = {},
                        GameObject* parent = nullptr);

class Prefabs {
public:
    static void Register(std::string path, Prefab prefab);
    // The registered prefab, or an empty one (logged) when the path is unknown.
    static Prefab Load(std::string_view path);
    static bool Has(std::string_view path);
    static std::vector<std::string> Paths();
};

}  // namespace nuxa
