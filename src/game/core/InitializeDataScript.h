#pragma once
// The owner of the game-wide settings record. It sits on the start-up object, so it and its
// record live for the whole run; the world code finds the record through it while it exists.
#include "engine/core/Component.h"
#include "game/core/Setting.h"

namespace nuxa {

class InitializeDataScript : public Component {
public:
    using Setting = ::nuxa::Setting;

    // The live settings owner; set on creation (the latest one wins).
    static inline InitializeDataScript* instance = nullptr;

    Setting SettingGame;

    InitializeDataScript();
    ~InitializeDataScript() override;
};

}  // namespace nuxa
