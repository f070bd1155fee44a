#include "game/core/InitializeDataScript.h"

#include "game/world/ZelmoraCore.h"

namespace nuxa {

// Set on creation rather than on waking: the record must be findable as soon as the object
// holding it exists.
InitializeDataScript::InitializeDataScript() {
    instance = this;
    ZelmoraCore::SettingSource = []() -> Setting& { return instance->SettingGame; };
}

InitializeDataScript::~InitializeDataScript() {
    if (instance != this) return;
    instance = nullptr;
    ZelmoraCore::SettingSource = nullptr;
}

}  // namespace nuxa
