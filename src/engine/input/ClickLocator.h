#pragma once
// How input scripts and test injection find what "click NAME" means: the UI's event system
// installs a function that returns the on-screen centre (pixels, origin bottom left) of the
// active, interactable object with that name or path of names ("PauseUI/ContinueButton").
#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace nuxa {

class ClickLocator {
public:
    using Locate = std::function<std::optional<Vec2>(std::string_view nameOrPath)>;

    static void Set(Locate locate);
    static void Clear() { Set(nullptr); }
    static bool IsSet();
    // The centre of the named object, or nothing (also when no locator is installed).
    static std::optional<Vec2> Find(std::string_view nameOrPath);
};

}  // namespace nuxa
